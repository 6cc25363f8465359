#include "orvcore/setup/Installer.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/InstallTexts.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

std::string localSysDir;

bool CopyOver(std::string_view source, std::string_view target) {
    return CreateFolderOfFile(target) && files::Copy(source, target, files::Existing::ReplaceReadOnly);
}

struct OfficeProgram {
    std::string_view usersFolder;
    std::string_view programId;
    std::string_view executable;
    std::string_view registryValue;
};

StartupFolders FindStartupFolders(const OfficeProgram& program) {
    StartupFolders folders;
    if (const std::string data = host::ApplicationDataFolder(); files::CreateDirectory(data)) {
        folders.primary = Concat(data, program.usersFolder);
    }
    const std::string classId = RegKey(Hive::Classes, Concat(program.programId, "\\CLSID")).GetString(UnnamedValue);
    const RegKey serverKey(Hive::Classes, Concat("CLSID\\", classId, "\\LocalServer32"));
    if (const std::string server = ToLower(serverKey.GetString(UnnamedValue)); !server.empty()) {
        const std::size_t end = server.find(program.executable);
        folders.secondary = server.substr(0, end == std::string::npos ? 0 : end) + "\\Startup";
    }
    if (folders.primary.empty()) folders.primary.swap(folders.secondary);
    Verify(ProductKey(Hive::User).SetString(program.registryValue, folders.primary));
    return folders;
}

}  // namespace

bool FileQueue::Add(std::string source, std::string target, bool keepsNewer) {
    if (!files::IsFile(source)) {
        ShowError(Text::CopyNotQueued, GetNameOfPath(source));
        return false;
    }
    copies_.push_back({std::move(source), std::move(target), keepsNewer});
    return true;
}

bool FileQueue::Commit(const Fallback& onAccessDenied) const {
    return std::ranges::all_of(copies_, [&](const Copy& copy) {
        if (copy.keepsNewer && files::ModifiedTime(copy.target) > files::ModifiedTime(copy.source)) return true;
        if (CopyOver(copy.source, copy.target)) return true;
        if (files::LastError() == files::Error::AccessDenied && onAccessDenied(copy.source)) return true;
        ShowError(Text::FileNotCopied, copy.source, copy.target);
        return false;
    });
}

FileDescriptor::FileDescriptor(std::string_view fileName, std::string_view folder, std::string_view source,
                               bool mayBeMissing)
    : name(fileName), subFolder(folder), sourceName(source.empty() ? fileName : source), optional(mayBeMissing) {}

bool FileDescriptor::SkipOptional(std::string_view srcDir) const {
    return optional && !files::Exists(JoinPath(srcDir, sourceName));
}

bool FileDescriptor::InstallFile(std::string_view srcDir, std::string_view dstDir) const {
    if (SkipOptional(srcDir)) return true;
    const std::string folder = JoinPath(dstDir, subFolder);
    if (!files::CreateDirectory(folder)) {
        ShowError(Text::FolderNotCreated, folder);
        return false;
    }
    const std::string source = JoinPath(srcDir, sourceName);
    const std::string target = JoinPath(folder, name);
    if (CopyOver(source, target)) return true;
    ShowError(Text::FileNotCopied, source, target);
    return false;
}

bool FileDescriptor::QueueCopy(FileQueue& queue, std::string_view srcDir, std::string_view dstDir) const {
    return SkipOptional(srcDir) ||
           queue.Add(JoinPath(srcDir, sourceName), JoinPath(JoinPath(dstDir, subFolder), name), true);
}

void FileDescriptor::UninstallFile(std::string_view dstDir, bool removeFolder) const {
    const std::string folder = JoinPath(dstDir, subFolder);
    ForceDeleteFile(JoinPath(folder, name));
    if (removeFolder) files::RemoveEmptyDirectory(folder);
}

void FileDescriptor::UnblockFile(std::string_view dir) const {
    ForceDeleteFile(JoinPath(dir, sourceName) + ":ZONE.IDENTIFIER");
}

std::vector<LibFileDescriptor> LibFileDescriptor::GetLibDescriptors() {
    std::vector<LibFileDescriptor> libraries;
    for (const SysDllDescriptor& shipped : Installed<SystemLibraries>().Shipped()) libraries.push_back({shipped});
    return libraries;
}

void LibFileDescriptor::SetLocalSysDir(std::string_view folder) {
    localSysDir = folder;
}

void LibFileDescriptor::TraceLibFiles() {
    for (const LibFileDescriptor& library : GetLibDescriptors()) TraceAssertEvent("File", library.InfoVersion());
}

bool LibFileDescriptor::CopyNeeded(std::string_view srcDir) const {
    const auto shipped = GetVersionInfo(GetPath(srcDir));
    return shipped && (alwaysCopy || GetSysVersionInfo() < shipped);
}

std::string LibFileDescriptor::GetCurrentDll() const {
    return installedLocally ? GetPath(localSysDir) : GetDestination();
}

bool LibFileDescriptor::VerifyDestination() const {
    const auto version = GetVersionInfo(GetCurrentDll());
    if (!version) {
        ShowError(Text::SystemFileMissing, fileName);
    } else if (*version < required) {
        ShowError(Text::SystemFileOutdated, GetCurrentDll());
    }
    return version >= required;
}

bool LibFileDescriptor::InstallWinLib(std::string_view srcDir) {
    if (CopyNeeded(srcDir)) {
        ForceDeleteFile(GetPath(localSysDir));
        if (!CopyOver(GetPath(srcDir), GetDestination())) {
            ShowWarning(Text::SystemFileInUse, GetDestination());
            const bool copied = CopyOver(GetPath(srcDir), GetDestination());
            files::SetReadOnly(GetDestination(), true);
            if (!copied) InstallToLocalSysDir(srcDir);
        }
    }
    if (!VerifyDestination()) return false;
    RegisterLib();
    return RegisterOcx();
}

bool LibFileDescriptor::InstallToLocalSysDir(std::string_view srcDir) {
    const std::string target = GetPath(localSysDir);
    if (!CopyOver(GetPath(srcDir), target)) return false;
    ShowWarning(Text::SystemFileInstalledLocally, GetDestination(), Text::AdviseReinstall);
    installedLocally = true;
    files::SetReadOnly(target, true);
    return true;
}

bool LibFileDescriptor::QueueCopy(FileQueue& queue, std::string_view srcDir) const {
    if (CopyNeeded(srcDir)) {
        ForceDeleteFile(GetPath(localSysDir));
        if (!queue.Add(GetPath(srcDir), GetDestination(), false)) return false;
    } else if (!VerifyDestination()) {
        return false;
    }
    RegisterLib();
    return true;
}

void LibFileDescriptor::RegisterLib() const {
    const RegKey counts(Hive::Machine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDLLs)");
    Verify(counts.SetInt(GetCurrentDll(), counts.GetInt(GetCurrentDll()) + 1));
}

bool LibFileDescriptor::RegisterOcx() const {
    return !EqualsNoCase(GetFileExtension(fileName), "ocx") || RegisterLib(GetCurrentDll(), true);
}

bool LibFileDescriptor::RegisterLib(std::string_view path, bool showErrors) {
    using enum SystemLibraries::Registration;
    const auto outcome = Installed<SystemLibraries>().RegisterServer(path);
    if (outcome != Done && showErrors) {
        ShowError(outcome == NotLoaded ? Text::LibraryNotLoaded : Text::LibraryNotRegistered, path);
    }
    return outcome == Done;
}

bool LibFileDescriptor::Register(std::string_view path, bool doRegister, bool silent) {
    return SpawnProgram("regsvr32.exe", Concat(doRegister ? "" : " /u ", silent ? " /s " : "", path), true) == 0;
}

bool InstallFiles(std::span<const FileDescriptor> files, std::string_view dstDir, bool& needReboot,
                  const std::function<void(int position)>& progress) {
    needReboot = false;
    const std::string srcDir = FromHostPath(".");
    std::vector<LibFileDescriptor> libraries = LibFileDescriptor::GetLibDescriptors();

    FileQueue queue;
    int position = 0;
    const auto advance = [&] {
        if (progress) progress(position++);
    };
    for (const FileDescriptor& file : files) {
        advance();
        if (!file.QueueCopy(queue, srcDir, dstDir)) return false;
    }
    for (const LibFileDescriptor& library : libraries) {
        advance();
        if (!library.QueueCopy(queue, srcDir)) return false;
    }

    const auto installLocally = [&](std::string_view source) {
        const auto library = std::ranges::find(libraries, GetNameOfPath(source), &LibFileDescriptor::fileName);
        return library != libraries.end() && library->InstallToLocalSysDir(srcDir);
    };
    return queue.Commit(installLocally) && std::ranges::all_of(libraries, &LibFileDescriptor::RegisterOcx);
}

bool IisReset(std::string_view arguments) {
    return SpawnProgram("iisreset.exe", arguments, true) == 0;
}

StartupFolders GetWinWordPath() {
    return FindStartupFolders({"\\Microsoft\\Word\\STARTUP", "Word.Basic", "\\winword.exe", "WinWordDot"});
}

StartupFolders GetWinExcelPath() {
    return FindStartupFolders({"\\Microsoft\\Excel\\XLSTART", "Excel.Application", "\\excel.exe", "WinExcelXla"});
}

}  // namespace orvane
