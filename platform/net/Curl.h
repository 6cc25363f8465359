#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <curl/curl.h>

// libcurl for the clients in this folder; their own headers do not show it.
namespace orvane::net {

/// The functions of libcurl that are in use. The library is loaded on first use, because loading it and the thirty
/// libraries it needs takes longer than a whole command on a local repository.
struct CurlFunctions {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_reset) easyReset;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
    decltype(&curl_mime_init) mimeInit;
    decltype(&curl_mime_free) mimeFree;
    decltype(&curl_mime_addpart) mimeAddpart;
    decltype(&curl_mime_data) mimeData;
    decltype(&curl_mime_filename) mimeFilename;
    decltype(&curl_mime_type) mimeType;
    decltype(&curl_mime_encoder) mimeEncoder;
};

/// Null when libcurl is not installed.
const CurlFunctions* Curl();

/// A list of strings, for headers, recipients and commands.
class CurlList {
public:
    void Add(const std::string& item);
    curl_slist* Get() const { return list_.get(); }

private:
    struct Free {
        void operator()(curl_slist* list) const { Curl()->slistFreeAll(list); }
    };
    std::unique_ptr<curl_slist, Free> list_;
};

/// One easy handle, which keeps its connection open from one transfer to the next. Without libcurl every transfer
/// fails with `CURLE_FAILED_INIT`.
class CurlHandle {
public:
    CurlHandle();

    /// Forgets the options of the last transfer, and keeps connections and cookies. A peer that stays silent for
    /// `patience` fails the next transfer; a long one that makes progress is never cut off.
    void Reset(std::chrono::seconds patience);

    /// `value` has exactly the type that libcurl documents for the option.
    template <class Value>
    void Set(CURLoption option, Value value) {
        if (handle_) Curl()->easySetopt(handle_.get(), option, value);
    }
    void Set(CURLoption option, const std::string& value) { Set(option, value.c_str()); }

    template <class Value>
    Value Get(CURLINFO info) const {
        Value value{};
        if (handle_) Curl()->easyGetinfo(handle_.get(), info, &value);
        return value;
    }

    CURLcode Perform();

    static std::string Describe(CURLcode code);

private:
    struct Cleanup {
        void operator()(CURL* handle) const { Curl()->easyCleanup(handle); }
    };
    struct CleanupMulti {
        void operator()(CURLM* multi) const { Curl()->multiCleanup(multi); }
    };
    std::unique_ptr<CURL, Cleanup> handle_;
    std::unique_ptr<CURLM, CleanupMulti> multi_;  ///< Owns the open connection.
};

}  // namespace orvane::net
