/*
 * Talks to a web server through libcurl and sorts what comes back into a status, a reply and an
 * error text. `Execute` and `InternetUploadFile` each prepare a `WebSession` and pass it to
 * `Exchange`, which collects the body in memory and reads its first line as a marker for the kind
 * of answer.
 */
#include "platform/net/AspCommand.h"

#include <cstddef>
#include <optional>

#include "platform/File.h"
#include "platform/Strings.h"
#include "platform/net/WebSession.h"

namespace orvane::net {
namespace {

using Status = AspCommand::Status;

constexpr long ConnectSeconds = 15;
constexpr std::chrono::seconds UploadPatience(120);
constexpr long HttpOk = 200;
constexpr long HttpNotFound = 404;
/// Anything long travels as a file.
constexpr std::size_t LongestAnswer = 1 << 20;

std::size_t Collect(char* bytes, std::size_t, std::size_t count, void* answer) {
    // Returning fewer bytes than were given makes libcurl abort, so an answer beyond 1 MiB ends as
    // `NoConnection`.
    return static_cast<std::string*>(answer)->append(bytes, count).size() <= LongestAnswer ? count : 0;
}

std::size_t ReadFromFile(char* buffer, std::size_t, std::size_t count, void* file) {
    return static_cast<File*>(file)->Read({buffer, count}).value_or(CURL_READFUNC_ABORT);
}

/// A connection that the server has closed meanwhile makes libcurl send the body again.
int Rewind(void* file, curl_off_t position, int) {
    // Reading and seeking share one `File`, so the next read continues from here.
    return static_cast<File*>(file)->Seek(static_cast<std::uint64_t>(position)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

struct Answer {
    Status status;
    std::string reply{};
    std::string error{};
};

Answer Exchange(const WebSession& curl) {
    std::string body;
    curl->Set(CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl->Set(CURLOPT_WRITEFUNCTION, &Collect);
    curl->Set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
    // `body` is local, so the transfer has to run within this function.
    if (const CURLcode code = curl->Perform(); code != CURLE_OK) {
        return {.status = Status::NoConnection, .error = CurlHandle::Describe(code)};
    }

    const long http = curl->Get<long>(CURLINFO_RESPONSE_CODE);
    if (http == HttpNotFound) return {Status::Unreadable};
    if (http != HttpOk) {
        return {.status = Status::HttpError, .error = Concat("The server answered HTTP ", std::to_string(http), ".")};
    }
    // "TEXT\nOK" gives the status `Text` and the reply "OK"; a body without a known marker is
    // `Unreadable`.
    if (const auto name = AfterPrefix(body, "FILE\n")) return {Status::File, std::string(*name)};
    if (const auto text = AfterPrefix(body, "TEXT\n")) return {Status::Text, std::string(*text)};
    return {body.starts_with("EXPIRED\n") ? Status::InvalidSession : Status::Unreadable};
}

}  // namespace

Status AspCommand::Execute() {
    Answer answer = Exchange(WebSession(address_, patience_));
    // Both are overwritten on each run, so nothing of an earlier answer remains after a failure.
    reply_ = std::move(answer.reply);
    error_ = std::move(answer.error);
    return answer.status;
}

bool InternetUploadFile(std::string_view path, std::string_view remoteName, std::string_view address) {
    std::optional<File> file = File::Open(path);
    if (!file) return false;
    CurlList headers;
    headers.Add("Content-Type: application/octet-stream");
    // An empty value removes the header, so libcurl does not wait for a "100 Continue" before it
    // sends the body.
    headers.Add("Expect:");

    const WebSession curl(Concat(address, "?name=", PercentEncode(remoteName)), UploadPatience);
    curl->Set(CURLOPT_POST, 1L);
    curl->Set(CURLOPT_HTTPHEADER, headers.Get());
    curl->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(file->Size()));
    curl->Set(CURLOPT_READFUNCTION, &ReadFromFile);
    curl->Set(CURLOPT_READDATA, static_cast<void*>(&*file));
    curl->Set(CURLOPT_SEEKFUNCTION, &Rewind);
    curl->Set(CURLOPT_SEEKDATA, static_cast<void*>(&*file));
    return Exchange(curl).reply == "OK";
}

}  // namespace orvane::net
