#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvane::net {

/// Fetches web pages and files over HTTP or HTTPS.
class InternetDownload {
public:
    /// How long the server may stay silent.
    void SetTimeOut(std::chrono::seconds patience) { patience_ = patience; }

    /// Creates or replaces the file at `path`, and only when all has arrived. The address may hold a login.
    bool GetFile(const std::string& address, std::string_view path);

    /// Why the last download failed. It never repeats the address.
    const std::string& GetErrorStr() const { return error_; }

private:
    std::chrono::seconds patience_{15};
    std::string error_;
};

}  // namespace orvane::net
