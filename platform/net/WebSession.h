#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "platform/net/Curl.h"

namespace orvane::net {

/// A turn at the process's one HTTP handle, which holds the cookies and the open connections. It comes set up for
/// `address`, and verifies certificates. Other threads wait for as long as it lives.
class WebSession {
public:
    WebSession(const std::string& address, std::chrono::seconds patience);

    CurlHandle* operator->() const { return &curl_; }

private:
    std::lock_guard<std::mutex> turn_;
    CurlHandle& curl_;
};

}  // namespace orvane::net
