#include "runners/rcs/StockArchive.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/Clock.h"
#include "platform/Process.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/LockFile.h"

namespace orvane::rcs {

using namespace runners;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view PartSuffix = ",x";

std::string_view FileName(std::string_view path) {
    return path.substr(path.find_last_of("\\/") + 1);
}

/// With an empty suffix the stock program takes a path for an archive only when it passes through a folder named
/// "RCS". This is a way to any file that does.
std::string ThroughRcsFolder(const std::string& hostPath) {
    constexpr int DeeperThanAnyHome = 32;
    if (Contains(hostPath, "/RCS/")) return hostPath;
    const std::string folder = GetSystemTempFolder() + "RCS";
    Checked(files::CreateDirectory(folder), folder);
    std::string detour = HostArgument(folder);
    for (int level = 0; level < DeeperThanAnyHome; ++level) detour += "/..";
    return detour + hostPath;
}

/// The stock program begins each complaint with the name of its command, which means nothing to the user.
std::string WithoutCommandName(std::string_view errors, std::string_view command) {
    const std::string prefix = Concat(command, ": ");
    // The stock program's last word after a failure repeats its internal name and nothing else.
    const std::string aborted = Concat(command, " aborted");
    std::string told;
    for (std::string_view line : Lines(errors)) {
        if (line == aborted) continue;
        if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
        told.append(line).append("\n");
    }
    return told;
}

}  // namespace

FilePair::FilePair(const std::vector<std::string>& files, std::string_view suffix) {
    if (files.empty() || files.size() > 2) throw CommandError("an archive and at most one work file are needed");
    archive = files.back();
    if (files.size() == 1) return;
    work = files.front();
    const bool archiveIsFirst = EndsWithNoCase(work, suffix) &&
                                (!EndsWithNoCase(archive, suffix) || FileName(work).size() > FileName(archive).size());
    if (archiveIsFirst && !suffix.empty()) std::swap(work, archive);
}

StockArchive::StockArchive(std::string path, const Call& call)
    : path_(std::move(path)), hostPath_(ToHostPath(path_).value_or("")), user_(call.user) {
    const std::string_view name = FileName(hostPath_);
    if (name.size() <= call.suffix.size() || !EndsWithNoCase(name, call.suffix)) {
        throw CommandError(Concat(path_, " is not the path of an archive"));
    }
    suffix_ = name.substr(name.size() - call.suffix.size());
}

History StockArchive::ReadHistory() const {
    return files::Exists(path_) ? Archive::Read(path_, Extent::Revisions).history : History();
}

bool StockArchive::IsPartArchive() const {
    return suffix_ == PartSuffix;
}

std::string StockArchive::WorkCopy() {
    if (!folder_) folder_ = Checked(Scratch::NewFolder("rcs"), GetSystemTempFolder());
    const std::string_view name = FileName(hostPath_);
    return folder_ / name.substr(0, name.size() - suffix_.size());
}

std::string StockArchive::HostName() const {
    return suffix_.empty() ? ThroughRcsFolder(hostPath_) : hostPath_;
}

std::string StockArchive::Run(std::string_view command, const std::vector<std::string>& options, bool locks) {
    Command run{.program = "rcs", .arguments = {std::string(command), "-x" + suffix_}, .folder = folder_.Path()};
    run.arguments.insert(run.arguments.end(), options.begin(), options.end());
    run.arguments.push_back(HostName());
    run.environment = {{"LOGNAME", user_}, {"LC_ALL", "C"}, {"RCSINIT", std::nullopt}};

    const std::string lockFile = LockFileName(path_, suffix_);
    const bool writes = locks || (command != "log" && command != "co");
    ProcessResult result;
    bool inUse = false;
    RetryWhileInUse(lockFile, [&] {
        // The lock file that the program makes is told to be this command's, which it leaves when both are killed.
        const std::optional<Claim> hold = writes ? Claim::TakeForProgram(lockFile, "rcs") : std::nullopt;
        run.handedDown = hold ? std::optional(hold->Descriptor()) : std::nullopt;
        result = RunProgram(run);
        inUse = !result.Succeeded() && Contains(result.errors, " is in use");
        return !inUse;
    });
    // The stock program knows nothing of whose lock file it found.
    if (inUse) throw CommandError(InUse(path_, suffix_));
    if (!result.Succeeded()) {
        throw CommandError(result.started ? WithoutCommandName(result.errors, command) : "rcs could not be started");
    }
    return std::move(result.output);
}

void StockArchive::Change(std::string_view command, const std::vector<std::string>& options) {
    Run(command, options, true);
    RestoreLockSlots(path_, suffix_);
}

bool RetryWhileInUse(std::string_view lockFile, const std::function<bool()>& attempt) {
    constexpr auto Patience = 2000ms, LongestPause = 100ms;
    auto waited = 0ms;
    for (auto pause = 2ms; !attempt(); pause = std::min(pause * 2, LongestPause)) {
        if (RemoveIfLeft(lockFile)) continue;
        if (waited >= Patience) return false;
        Sleep(pause);
        waited += pause;
    }
    return true;
}

}  // namespace orvane::rcs
