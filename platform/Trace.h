#pragma once

#include <string>
#include <string_view>

// Two trace files: one for failed internal checks, one for the flow of calls. Nothing is written, and next to nothing
// is spent, until a file is set. Safe between threads and processes.
namespace orvane {

/// What `std::source_location` is, for the compilers that the fuzzers and the linter are built on.
struct SourcePlace {
    const char* file;
    int line;
    static constexpr SourcePlace Caller(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

/// An empty path ends the trace.
void SetAssertTraceFile(std::string_view path);
void SetFunctionTraceFile(std::string_view path);
bool AssertTraceIsOn();
bool FunctionTraceIsOn();

/// Notes a failed check with its place in the source. It never stops the program.
void TraceAssertion(std::string_view what = {}, SourcePlace where = SourcePlace::Caller());

/// Traces an assertion unless `condition` holds, and returns it.
inline bool Verify(bool condition, SourcePlace where = SourcePlace::Caller()) {
    if (!condition) TraceAssertion({}, where);
    return condition;
}

/// An event line in the assertion trace.
void TraceAssertEvent(std::string_view event, std::string_view detail = {});
/// An event line in the function trace.
void TraceEvent(std::string_view event, std::string_view detail = {});

/// Writes an enter line now and a leave line when it is destroyed. `name` must outlive it.
class TraceFunction {
public:
    explicit TraceFunction(std::string_view name, std::string_view detail = {});
    ~TraceFunction();
    TraceFunction(const TraceFunction&) = delete;
    TraceFunction& operator=(const TraceFunction&) = delete;

private:
    std::string_view name_;
};

}  // namespace orvane
