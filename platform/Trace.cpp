/*
 * Each free function shapes one kind of line and hands it to one of two static trace files, which
 * adds time, process and thread and appends it. Setting a path swaps the open file under a lock.
 * Writers look first at an atomic flag, so a trace that is off costs neither formatting nor
 * locking.
 */
#include "platform/Trace.h"

#include <atomic>
#include <mutex>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/File.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

class TraceFile {
public:
    void Set(std::string_view path) {
        const std::lock_guard lock(mutex_);
        // A path that cannot be opened leaves the trace off, just as an empty one does; the file
        // set before is let go either way.
        file_ = path.empty() ? std::nullopt : File::Open(path, File::Mode::Append);
        on_ = file_.has_value();
    }

    bool IsOn() const { return on_; }

    /// One write for each line keeps the lines of several processes apart.
    void Write(std::string_view kind, std::string_view what, std::string_view detail) {
        if (!on_) return;
        const std::string line = fmt::format("{} [{}:{}] {} {}{}{}\n", DisplayDate(Now()), ::getpid(), ::gettid(), kind,
                                             what, detail.empty() ? "" : ": ", detail);
        const std::lock_guard lock(mutex_);
        // Looked at again under the lock, since `Set` may have closed the file after the flag was
        // read.
        if (file_) file_->Write(line);
    }

private:
    std::mutex mutex_;
    std::optional<File> file_;
    // Mirrors whether `file_` is set, so that it can be read without the mutex.
    std::atomic<bool> on_ = false;
};

// Initialised at compile time, so constructors of other static objects can already trace.
constinit TraceFile assertions;
constinit TraceFile functions;

}  // namespace

void SetAssertTraceFile(std::string_view path) {
    assertions.Set(path);
}

void SetFunctionTraceFile(std::string_view path) {
    functions.Set(path);
}

bool AssertTraceIsOn() {
    return assertions.IsOn();
}

bool FunctionTraceIsOn() {
    return functions.IsOn();
}

void TraceAssertion(std::string_view what, SourcePlace where) {
    // `Write` checks too, but its arguments would be built before it could.
    if (!assertions.IsOn()) return;
    assertions.Write("failed", fmt::format("{}({})", Split(where.file, '/').back(), where.line), what);
}

void TraceAssertEvent(std::string_view event, std::string_view detail) {
    assertions.Write("event", event, detail);
}

void TraceEvent(std::string_view event, std::string_view detail) {
    functions.Write("event", event, detail);
}

TraceFunction::TraceFunction(std::string_view name, std::string_view detail) : name_(name) {
    functions.Write("enter", name_, detail);
}

// The flag is read anew here, so a trace switched on or off during the call holds only one line of
// the pair.
TraceFunction::~TraceFunction() {
    functions.Write("leave", name_, {});
}

}  // namespace orvane
