/*
 * Answers questions about the user, the machine and the running program from the environment, the
 * password database and files of the system, and makes the home folder when it is asked for.
 * Environment variables are read afresh on each call to Home, while the boot session and the
 * machine id are read once and kept for the life of the process. The identity is shared by all
 * threads: SetIdentity fills it under a lock, and CommandLine and IsWebServer report it.
 */
#include "platform/Host.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/HostPath.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane::host {

namespace {

std::mutex identityMutex;
std::optional<Identity> identity;
std::atomic<bool> isWebServer = false;  // Asked for every file, so without the lock.

std::string FromPasswordDatabase(char* passwd::*field) {
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // The strings of the entry lie in the local buffer, so the field is copied into the result
    // before the buffer goes. A user without an entry gives an empty string.
    return found ? found->*field : "";
}

/// A home that was there before keeps nobody else's eyes either. A folder that others share, as `/tmp` is, stays
/// as it is: it is nobody's home.
void MakePrivate(const std::filesystem::path& home) {
    struct stat status {};
    if (::stat(home.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return;
    // The sticky bit marks a folder that others share. One that already shuts out group and others
    // needs no change.
    if ((status.st_mode & S_ISVTX) != 0 || (status.st_mode & (S_IRWXG | S_IRWXO)) == 0) return;
    ::chmod(home.c_str(), S_IRWXU);
}

std::string CreateHome(const std::string& named) {
    std::error_code ignored;
    // With a final slash, the parent of "/a/b/" would be "/a/b" itself, and create_directories
    // would make the home with the default mode instead of 0700.
    const std::filesystem::path home = std::filesystem::absolute(TrimRight(named, "/"), ignored);
    std::filesystem::create_directories(home.parent_path(), ignored);
    ::mkdir(home.c_str(), S_IRWXU);
    MakePrivate(home);
    ::mkdir((home / posix::DriveCFolder).c_str(), ACCESSPERMS);
    const std::filesystem::path resolved = std::filesystem::canonical(home, ignored);
    return resolved.empty() ? home : resolved;
}

}  // namespace

std::string DesktopDataHome() {
    if (std::string data = Environment("XDG_DATA_HOME"); !data.empty()) return data;
    const std::string home = Environment("HOME");
    return (home.empty() ? FromPasswordDatabase(&passwd::pw_dir) : home) + "/.local/share";
}

std::string Home() {
    std::string named = Environment("ORVANE_HOME");
    if (named.empty()) named = DesktopDataHome() + "/orvane";

    // Each thread keeps its last home, so the folders are made and resolved only when the name
    // differs from the one before, and no lock is needed.
    thread_local std::string lastNamed, home;
    if (named != lastNamed) {
        home = CreateHome(named);
        lastNamed = std::move(named);
    }
    return home;
}

std::string LogonName() {
    const std::string name = Environment("LOGNAME");
    return name.empty() ? FromPasswordDatabase(&passwd::pw_name) : name;
}

std::string ComputerName() {
    if (const std::string name = Environment("COMPUTERNAME"); !name.empty()) return ToUpper(name);
    // The last byte is never handed out, so a name that fills the rest is still ended by a zero.
    std::array<char, HOST_NAME_MAX + 1> name{};
    ::gethostname(name.data(), name.size() - 1);
    return ToUpper(Split(name.data(), '.').front());
}

const std::string& BootSession() {
    static const std::string session = [] {
        std::ifstream source("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(source, id);
        return id;
    }();
    return session;
}

const std::string& MachineId() {
    static const std::string id = [] {
        std::ifstream source("/etc/machine-id");
        std::string read;
        std::getline(source, read);
        return read.empty() ? ComputerName() : read;
    }();
    return id;
}

std::string Environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

void SetIdentity(Identity newIdentity) {
    const std::lock_guard lock(identityMutex);
    isWebServer = newIdentity.isWebServer;
    identity = std::move(newIdentity);
}

std::string CommandLine() {
    const std::lock_guard lock(identityMutex);
    return identity ? identity->commandLine : Concat(program_invocation_short_name, ".exe");
}

bool IsWebServer() {
    return isWebServer;
}

std::string ProgramFilesFolder() {
    return R"(C:\Program Files)";
}

std::string WindowsFolder() {
    return R"(C:\Windows)";
}

std::string ApplicationDataFolder() {
    return R"(C:\Application Data)";
}

std::string LocalApplicationDataFolder() {
    return R"(C:\Local Application Data)";
}

std::string ExecutableFolder() {
    std::error_code ignored;
    // If the link cannot be read, the path is empty and so is the result.
    return FromHostPath(std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().native());
}

}  // namespace orvane::host
