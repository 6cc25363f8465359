#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SystemLibraries.h"

// What the set-up program installs with. Each failure is shown to the user; nothing is rolled back.
namespace orvane {

/// Copies that are collected first and made together.
class FileQueue {
public:
    /// Given the source of a copy that the target's permissions forbid; true when it has been dealt with otherwise.
    using Fallback = std::function<bool(std::string_view source)>;

    /// False, after a message, when there is no such source. With `keepsNewer`, a target that is newer than it stays.
    bool Add(std::string source, std::string target, bool keepsNewer);
    /// Stops at the first failure.
    bool Commit(const Fallback& onAccessDenied) const;

private:
    struct Copy {
        std::string source;
        std::string target;
        bool keepsNewer;
    };
    std::vector<Copy> copies_;
};

/// One file of the product.
struct FileDescriptor {
    /// An empty `source` is the name itself. A file that is `mayBeMissing` from the source folder counts as installed.
    explicit FileDescriptor(std::string_view fileName, std::string_view folder = {}, std::string_view source = {},
                            bool mayBeMissing = false);

    std::string name;
    std::string subFolder;
    std::string sourceName;
    bool optional;

    bool InstallFile(std::string_view srcDir, std::string_view dstDir) const;
    bool QueueCopy(FileQueue& queue, std::string_view srcDir, std::string_view dstDir) const;
    /// The folder goes only if it is empty.
    void UninstallFile(std::string_view dstDir, bool removeFolder) const;
    /// Deletes the mark that a download leaves beside the source file.
    void UnblockFile(std::string_view dir) const;

private:
    bool SkipOptional(std::string_view srcDir) const;
};

/// A shared library, which replaces the system's copy only when it is newer.
struct LibFileDescriptor : SysDllDescriptor {
    /// The table of the installed `SystemLibraries`.
    static std::vector<LibFileDescriptor> GetLibDescriptors();
    /// Where a library goes when the system's copy cannot be replaced.
    static void SetLocalSysDir(std::string_view folder);
    /// Notes the version of each library in the assertion trace.
    static void TraceLibFiles();

    bool InstallWinLib(std::string_view srcDir);
    bool InstallToLocalSysDir(std::string_view srcDir);
    bool QueueCopy(FileQueue& queue, std::string_view srcDir) const;
    /// Registers a control; any other library needs nothing.
    bool RegisterOcx() const;

    static bool RegisterLib(std::string_view path, bool showErrors);
    /// The same through "regsvr32.exe". `path` stands on its command line as it is.
    static bool Register(std::string_view path, bool doRegister, bool silent);

private:
    bool CopyNeeded(std::string_view srcDir) const;
    /// The copy that the product uses.
    std::string GetCurrentDll() const;
    bool VerifyDestination() const;
    /// Counts one more program among the library's users.
    void RegisterLib() const;
};

/// Whether files can be queued. They always can: the queue is the library's own.
constexpr bool InitSetupApi() {
    return true;
}

/// Installs `files`, and the shared libraries, from the current folder. `progress` is told the number of each.
/// A file in use is replaced at once on this system, so `needReboot` comes back false.
bool InstallFiles(std::span<const FileDescriptor> files, std::string_view dstDir, bool& needReboot,
                  const std::function<void(int position)>& progress = {});

/// False: there is no Windows here to restart.
constexpr bool RestartWindows() {
    return false;
}

/// Restarts the web server, where "iisreset.exe" exists.
bool IisReset(std::string_view arguments);

/// Where an Office program looks for what it loads at start-up.
struct StartupFolders {
    std::string primary;    ///< The user's, or else the program's own; empty when neither is known.
    std::string secondary;  ///< The program's own, when there are both.
};

/// Both also note the primary folder in the registry.
StartupFolders GetWinWordPath();
StartupFolders GetWinExcelPath();

}  // namespace orvane
