#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

// Commands and uploads to a web component, as docs/internet-protocol.md describes them. They share the process's
// cookies, and so its sessions, with `InternetDownload`. Neither follows a redirection.
namespace orvane::net {

class AspCommand {
public:
    enum class Status {
        NoConnection = 0,
        Unreadable = 1,  ///< Something answered, but not in the protocol.
        HttpError = 2,
        File = 3,  ///< The reply names a file to fetch.
        Text = 4,
        InvalidSession = 5,
    };

    explicit AspCommand(std::string address) : address_(std::move(address)) {}

    /// How long the server may think. It always has 15 seconds to accept the connection.
    void SetTimeOut(std::chrono::seconds patience) { patience_ = patience; }
    Status Execute();

    /// Empty unless the status was `File` or `Text`.
    const std::string& Reply() const { return reply_; }
    /// Why the transport failed. It never repeats the address, which may hold a password.
    const std::string& GetErrorStr() const { return error_; }

private:
    std::string address_;
    std::chrono::seconds patience_{15};
    std::string reply_;
    std::string error_;
};

/// Streams a file to the upload page at `address`, to be kept under `remoteName`.
bool InternetUploadFile(std::string_view path, std::string_view remoteName, std::string_view address);

}  // namespace orvane::net
