#include "platform/net/Curl.h"

#include <algorithm>
#include <optional>

#include "platform/OnDemandLibrary.h"

namespace orvane::net {

namespace {

std::optional<CurlFunctions> Load() {
    OnDemandLibrary library("libcurl.so.4");
    decltype(&curl_global_init) globalInit = nullptr;
    CurlFunctions curl{};
    library.Bind(globalInit, "curl_global_init");
    library.Bind(curl.easyInit, "curl_easy_init");
    library.Bind(curl.easyCleanup, "curl_easy_cleanup");
    library.Bind(curl.easyReset, "curl_easy_reset");
    library.Bind(curl.easySetopt, "curl_easy_setopt");
    library.Bind(curl.easyGetinfo, "curl_easy_getinfo");
    library.Bind(curl.easyStrerror, "curl_easy_strerror");
    library.Bind(curl.multiInit, "curl_multi_init");
    library.Bind(curl.multiCleanup, "curl_multi_cleanup");
    library.Bind(curl.multiAddHandle, "curl_multi_add_handle");
    library.Bind(curl.multiRemoveHandle, "curl_multi_remove_handle");
    library.Bind(curl.multiPerform, "curl_multi_perform");
    library.Bind(curl.multiPoll, "curl_multi_poll");
    library.Bind(curl.multiInfoRead, "curl_multi_info_read");
    library.Bind(curl.slistAppend, "curl_slist_append");
    library.Bind(curl.slistFreeAll, "curl_slist_free_all");
    library.Bind(curl.mimeInit, "curl_mime_init");
    library.Bind(curl.mimeFree, "curl_mime_free");
    library.Bind(curl.mimeAddpart, "curl_mime_addpart");
    library.Bind(curl.mimeData, "curl_mime_data");
    library.Bind(curl.mimeFilename, "curl_mime_filename");
    library.Bind(curl.mimeType, "curl_mime_type");
    library.Bind(curl.mimeEncoder, "curl_mime_encoder");
    if (!library.Complete() || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return curl;
}

}  // namespace

const CurlFunctions* Curl() {
    static const std::optional<CurlFunctions> curl = Load();
    return curl ? &*curl : nullptr;
}

void CurlList::Add(const std::string& item) {
    curl_slist* head = Curl() ? Curl()->slistAppend(list_.get(), item.c_str()) : nullptr;
    if (!list_) list_.reset(head);
}

CurlHandle::CurlHandle()
    : handle_(Curl() ? Curl()->easyInit() : nullptr), multi_(Curl() ? Curl()->multiInit() : nullptr) {}

void CurlHandle::Reset(std::chrono::seconds patience) {
    if (handle_) Curl()->easyReset(handle_.get());
    const long seconds = patience.count();
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_CONNECTTIMEOUT, seconds);
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    Set(CURLOPT_LOW_SPEED_TIME, seconds);
}

CURLcode CurlHandle::Perform() {
    if (!handle_ || Curl()->multiAddHandle(multi_.get(), handle_.get()) != CURLM_OK) return CURLE_FAILED_INIT;

    // `curl_easy_perform` of libcurl 7.88 sleeps for a second, on no socket, when an FTP server answers EPSV at once.
    // Waits that start short and grow while nothing happens cost neither that second nor a busy loop.
    constexpr int LongestWaitMilliseconds = 256;
    int running = 0;
    for (int wait = 1; Curl()->multiPerform(multi_.get(), &running) == CURLM_OK && running != 0;) {
        int ready = 0;
        if (Curl()->multiPoll(multi_.get(), nullptr, 0, wait, &ready) != CURLM_OK) break;
        wait = ready != 0 ? 1 : std::min(2 * wait, LongestWaitMilliseconds);
    }

    int unread = 0;
    const CURLMsg* done = Curl()->multiInfoRead(multi_.get(), &unread);
    const CURLcode result = done ? done->data.result : CURLE_RECV_ERROR;
    Curl()->multiRemoveHandle(multi_.get(), handle_.get());
    return result;
}

std::string CurlHandle::Describe(CURLcode code) {
    return Curl() ? Curl()->easyStrerror(code) : "libcurl is not installed";
}

}  // namespace orvane::net
