#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace orvane {

/// A mutex shared by every thread and process of this Orvane home that uses the same name; for `std::scoped_lock`.
/// It is not recursive, and is released when its holder dies. Where the home cannot be written, it still keeps apart
/// the threads that share this object.
class NamedMutex {
public:
    explicit NamedMutex(std::string_view name);
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    void lock();
    void unlock();

private:
    std::string fileName_;
    std::mutex threads_;
    std::optional<File> file_;
};

}  // namespace orvane
