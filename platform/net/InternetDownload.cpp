#include "platform/net/InternetDownload.h"

#include <cstddef>
#include <optional>

#include "platform/File.h"
#include "platform/net/WebSession.h"

namespace orvane::net {
namespace {

std::size_t WriteToFile(char* bytes, std::size_t, std::size_t count, void* file) {
    return static_cast<File*>(file)->Write({bytes, count}) ? count : 0;
}

}  // namespace

bool InternetDownload::GetFile(const std::string& address, std::string_view path) {
    std::optional<StagedFile> file = StagedFile::For(path);
    if (!file) {
        error_ = files::LastErrorText();
        return false;
    }
    const WebSession curl(address, patience_);
    curl->Set(CURLOPT_FOLLOWLOCATION, 1L);
    curl->Set(CURLOPT_FAILONERROR, 1L);
    curl->Set(CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl->Set(CURLOPT_WRITEDATA, static_cast<void*>(&file->Content()));
    const CURLcode result = curl->Perform();
    const bool arrived = result == CURLE_OK && file->Commit();
    error_ = arrived ? "" : result == CURLE_OK ? files::LastErrorText() : CurlHandle::Describe(result);
    return arrived;
}

}  // namespace orvane::net
