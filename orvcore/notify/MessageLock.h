#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/File.h"

namespace orvane {

/// Keeps other threads and processes from changing a `MessageFile` for as long as it lives. It may fail; test it.
class MessageLock {
public:
    /// What the threads of one process share, for one kind of file.
    struct Guard {
        std::chrono::milliseconds pause;  ///< Between the tries of a caller that waits.
        std::atomic<bool> held = false;
    };
    static inline Guard actionMsgLock{std::chrono::milliseconds(1000), false};
    static inline Guard stateMsgLock{std::chrono::milliseconds(1000), false};
    static inline Guard eventLogLock{std::chrono::milliseconds(500), false};

    enum class Patience { None = 0, TenPauses = 10 };

    MessageLock(Guard& guard, std::string_view file, Patience patience);
    ~MessageLock();
    MessageLock(const MessageLock&) = delete;
    MessageLock& operator=(const MessageLock&) = delete;

    explicit operator bool() const { return held_; }

private:
    bool Try();

    Guard& guard_;
    std::optional<File> lockFile_;
    bool held_ = false;
};

}  // namespace orvane
