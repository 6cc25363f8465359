#include "platform/net/Curl.h"

#include <optional>

#include <dlfcn.h>

namespace orvane::net {

namespace {

std::optional<CurlFunctions> Load() {
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;

    bool complete = true;
    const auto bind = [&]<class Function>(Function& function, const char* name) {
        function = reinterpret_cast<Function>(::dlsym(library, name));
        complete = complete && function;
    };
    decltype(&curl_global_init) globalInit = nullptr;
    CurlFunctions curl{};
    bind(globalInit, "curl_global_init");
    bind(curl.easyInit, "curl_easy_init");
    bind(curl.easyCleanup, "curl_easy_cleanup");
    bind(curl.easyReset, "curl_easy_reset");
    bind(curl.easySetopt, "curl_easy_setopt");
    bind(curl.easyGetinfo, "curl_easy_getinfo");
    bind(curl.easyPerform, "curl_easy_perform");
    bind(curl.easyStrerror, "curl_easy_strerror");
    bind(curl.slistAppend, "curl_slist_append");
    bind(curl.slistFreeAll, "curl_slist_free_all");
    if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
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

CurlHandle::CurlHandle() : handle_(Curl() ? Curl()->easyInit() : nullptr) {}

void CurlHandle::Reset(std::chrono::seconds patience) {
    if (handle_) Curl()->easyReset(handle_.get());
    const long seconds = patience.count();
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_CONNECTTIMEOUT, seconds);
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    Set(CURLOPT_LOW_SPEED_TIME, seconds);
}

CURLcode CurlHandle::Perform() {
    return handle_ ? Curl()->easyPerform(handle_.get()) : CURLE_FAILED_INIT;
}

std::string CurlHandle::Describe(CURLcode code) {
    return Curl() ? Curl()->easyStrerror(code) : "libcurl is not installed";
}

}  // namespace orvane::net
