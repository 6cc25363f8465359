// Preloaded into a program that a test runs, kills it with SIGKILL just before a chosen call to the file system, as a
// user's `kill -9` at the worst moment would, without a sleep or a race.
//
//   ORVANE_KILL_AT="CALL PATTERN [COUNT]"
//
// CALL is `fsync` (of an open file), `rename` or `link` (to a new name, by any of their calls), or `open` (by `open`
// or `openat`); PATTERN is matched with fnmatch against the file name, without its folder, of the file synced, of the
// new name or of the file opened; the COUNT-th such call is the last, 1 unless given. The process writes "killed before
// CALL PATH" to the file named by ORVANE_KILL_NOTE, if set, first. With ORVANE_KILL_SIGNAL=STOP it stops there instead,
// holding whatever it holds, until the test kills or continues it. Only `orvane` itself is struck, not the stock
// programs that it runs.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

namespace {

struct Rule {
    std::string call;
    std::string pattern;
    long count = 1;
};

const Rule& TheRule() {
    static const Rule rule = [] {
        Rule read;
        const char* text = std::getenv("ORVANE_KILL_AT");
        if (text == nullptr) return read;
        char call[32] = {};
        char pattern[512] = {};
        long count = 1;
        if (std::sscanf(text, "%31s %511s %ld", call, pattern, &count) >= 2) read = {call, pattern, count};
        return read;
    }();
    return rule;
}

std::atomic<long> seen{0};

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathOfDescriptor(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[4096] = {};
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

void StrikeIf(const char* call, const std::string& path) {
    const Rule& rule = TheRule();
    if (std::strcmp(program_invocation_short_name, "orvane") != 0 || rule.call != call ||
        ::fnmatch(rule.pattern.c_str(), NameOf(path).c_str(), 0) != 0)
        return;
    if (seen.fetch_add(1) + 1 != rule.count) return;
    if (const char* note = std::getenv("ORVANE_KILL_NOTE")) {
        const int descriptor = ::open(note, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string text = std::string("killed before ") + call + " " + path + "\n";
        if (descriptor >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(descriptor, text.data(), text.size());
            ::close(descriptor);
        }
    }
    const char* signal = std::getenv("ORVANE_KILL_SIGNAL");
    ::raise(signal != nullptr && std::strcmp(signal, "STOP") == 0 ? SIGSTOP : SIGKILL);
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

/// The mode of a call of `open`, which is given only with the flags that make a file.
mode_t ModeOf(int flags, va_list rest) {
    const bool makes = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return makes ? static_cast<mode_t>(va_arg(rest, unsigned)) : 0;
}

}  // namespace

extern "C" {

int fsync(int descriptor) {
    static const auto next = Next<int (*)(int)>("fsync");
    StrikeIf("fsync", PathOfDescriptor(descriptor));
    return next(descriptor);
}

int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    StrikeIf("rename", to);
    return next(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    StrikeIf("rename", to);
    return next(fromFolder, from, toFolder, to, flags);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    StrikeIf("link", to);
    return next(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    StrikeIf("link", to);
    return next(from, to);
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    StrikeIf("open", path);
    return next(folder, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    return openat(AT_FDCWD, path, flags, mode);
}
}
