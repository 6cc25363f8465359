/*
 * Holds a file lock in the home between processes and a `std::mutex` between the threads that
 * share the object.
 */
#include "platform/NamedMutex.h"

#include <fmt/core.h>

#include "platform/Ascii.h"
#include "platform/Host.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr unsigned OwnerOnly = 0600;

std::string FileNameFor(std::string_view name) {
    std::string fileName = "mutex-";
    for (const char c : name) {
        // "a/b" becomes "mutex-a%2fb", so names stay distinct and within one folder.
        fileName +=
            IsLetter(c) || IsDigit(c) ? std::string(1, c) : fmt::format("%{:02x}", static_cast<unsigned char>(c));
    }
    return fileName;
}

}  // namespace

NamedMutex::NamedMutex(std::string_view name) : fileName_(FileNameFor(name)) {}

void NamedMutex::lock() {
    threads_.lock();
    file_ = File::OpenHostPath(Concat(host::Home(), "/", fileName_), File::Mode::Append, OwnerOnly);
    Verify(file_ && file_->Lock(true));
}

void NamedMutex::unlock() {
    // Still under `threads_`, or the next holder's file could be dropped.
    file_.reset();
    threads_.unlock();
}

}  // namespace orvane
