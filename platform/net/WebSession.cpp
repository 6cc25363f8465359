#include "platform/net/WebSession.h"

namespace orvane::net {
namespace {

std::mutex turns;

CurlHandle& SharedHandle() {
    static CurlHandle handle;
    return handle;
}

}  // namespace

WebSession::WebSession(const std::string& address, std::chrono::seconds patience)
    : turn_(turns), curl_(SharedHandle()) {
    curl_.Reset(patience);
    curl_.Set(CURLOPT_URL, address);
    curl_.Set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps cookies, in memory only. An empty CURLOPT_COOKIEFILE would too, but libcurl 7.88 leaks it on every reset.
    curl_.Set(CURLOPT_COOKIELIST, "");
}

}  // namespace orvane::net
