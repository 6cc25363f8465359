#include "platform/net/HttpForm.h"

#include <chrono>
#include <cstddef>

#include <fmt/format.h>

#include "platform/Ascii.h"
#include "platform/net/Curl.h"

namespace orvane::net {
namespace {

constexpr std::chrono::seconds Patience(15);
constexpr int FirstErrorStatus = 400;

std::size_t Drop(char*, std::size_t, std::size_t count, void*) {
    return count;
}

WebError ErrorOf(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return WebError::TimedOut;
    case CURLE_URL_MALFORMAT: return WebError::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return WebError::UnknownHost;
    case CURLE_UNSUPPORTED_PROTOCOL: return WebError::UnknownProtocol;
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY: return WebError::Internal;
    default: return WebError::NoConnection;
    }
}

}  // namespace

std::string FormEncode(std::span<const FormField> fields) {
    std::string body;
    for (const FormField& field : fields) {
        body.append(body.empty() ? "" : "&").append(field.name).append("=");
        for (const char byte : field.value) {
            if (IsLetter(byte) || IsDigit(byte) || std::string_view("-_.*").find(byte) != std::string_view::npos) {
                body += byte;
            } else {
                body += byte == ' ' ? "+" : fmt::format("%{:02x}", static_cast<unsigned char>(byte));
            }
        }
    }
    return body;
}

int PostForm(const std::string& address, const std::string& referrer, std::span<const FormField> fields) {
    CurlHandle curl;
    curl.Reset(Patience);
    curl.Set(CURLOPT_URL, address);
    curl.Set(CURLOPT_PROTOCOLS_STR, "http,https");
    curl.Set(CURLOPT_REFERER, referrer);
    curl.Set(CURLOPT_COPYPOSTFIELDS, FormEncode(fields));
    curl.Set(CURLOPT_WRITEFUNCTION, &Drop);
    if (const CURLcode code = curl.Perform(); code != CURLE_OK) return static_cast<int>(ErrorOf(code));
    const int status = static_cast<int>(curl.Get<long>(CURLINFO_RESPONSE_CODE));
    return status >= FirstErrorStatus ? status : 0;
}

}  // namespace orvane::net
