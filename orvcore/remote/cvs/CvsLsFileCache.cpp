#include "orvcore/remote/cvs/CvsLsFileCache.h"

#include <map>
#include <string>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

/// The folder that a line of "ls" begins: "Directory mod/sub" or "D/mod/sub////".
std::optional<std::string_view> FolderOfLine(std::string_view line) {
    constexpr std::string_view EmptyFields = "////";
    if (const auto folder = AfterPrefix(line, "Directory ")) return folder;
    std::optional<std::string_view> folder = AfterPrefix(line, "D/");
    if (folder && folder->ends_with(EmptyFields)) folder->remove_suffix(EmptyFields.size());
    return folder;
}

}  // namespace

bool CvsLsFileCache::IsValidFile(std::string_view folder, std::string_view) const {
    return !Contains(ToSlashes(folder) + "/", "/CVS/");
}

bool CvsLsFileCache::Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool) {
    if (!IsValidFile(folder, {})) return false;
    const std::string workFolder = ToBackslashes(folder);
    const Request request{workFolder, recursive, callback};
    CvsUtils& connection = Prm().cvs;
    if (connection.LsSupported() && connection.UseLsForRecalculate() && Succeeded(RunLs(request))) return true;
    if (Succeeded(RunLog(request))) return true;
    ShowError(Text::CvsCallFailed, CvsUtils::GetLastError());
    return false;
}

bool CvsLsFileCache::ListTree(std::string_view folder, const ListingCallback& callback) {
    const CvsUtils& connection = Prm().cvs;
    if (IsValidFile(folder, {}) && connection.LsSupported() && connection.GetProjectData().AnyBranchDefined()) {
        // With branches "ls" is good for the names only, so its times go to a cache of their own.
        CvsLsFileCache(Prm()).RunLs({ToBackslashes(folder), true, callback});
    }
    return Recalculate(folder, true, callback, false);
}

OperationReturnState CvsLsFileCache::RunLs(const Request& request) {
    CvsUtils& connection = Prm().cvs;
    const Scratch output = Scratch::NewFile("tmpcout", ".txt");
    CvsUtils::Call ls{{"ls", "-e"}, request.folder, output.Path()};
    if (request.recursive) ls.arguments.emplace_back("-R");
    const std::string branch = connection.GetProjectData().GetCurrentBranchSymName();
    if (!branch.empty() && branch != ProjectData::GetTrunkName()) ls.arguments.push_back("-r" + branch);
    ls.arguments.push_back(CvsUtils::NameArgument(CvsUtils::GetPathTail(request.folder, connection.GetModule())));

    if (!Succeeded(connection.CallCvs(ls))) return connection.GetLsCommandErr();
    ParseLsOutput(request, connection.GetPathHead(request.folder), output.Path());
    return OperationReturnState::Success;
}

void CvsLsFileCache::ParseLsOutput(const Request& request, std::string_view headPath, std::string_view outFile) {
    enum Field { Name = 1, Revision, Date, Options, Remark, Count };
    std::string folder(request.folder);
    DirInfo* listing = &Init(folder, true);
    const std::string output = files::Read(outFile).value_or("");
    for (const std::string_view line : Lines(output)) {
        if (const auto heading = FolderOfLine(line)) {
            folder = ToBackslashes(Concat(headPath, "/", *heading));
            listing = BeginFolder(folder);
        } else if (line.starts_with('/') && listing != nullptr) {
            std::vector<std::string_view> fields = Split(line, '/');
            fields.resize(Count);
            const HeadInfo head{.revision = std::string(fields[Revision]),
                                .time = ParseCvsDate(fields[Date]),
                                .state = fields[Remark] == "dead" ? "dead" : ""};
            AddEntry(request, *listing, JoinPath(folder, fields[Name]), head, Contains(fields[Options], "kb"));
        }
    }
}

OperationReturnState CvsLsFileCache::RunLog(const Request& request) {
    CvsUtils& connection = Prm().cvs;
    const Scratch output = Scratch::NewFile("log", ".txt");
    const std::string branch = connection.GetProjectData().GetCurrentBranchSymName();
    const CvsUtils::LogScope scope{.recursive = request.recursive, .revision = branch};
    if (!Succeeded(connection.GetLogCommand(request.folder, scope, output.Path())) &&
        !Contains(CvsUtils::GetLastError(), "nothing known")) {
        return OperationReturnState::Failure;
    }
    ParseLogOutput(request, output.Path(), branch);
    return OperationReturnState::Success;
}

void CvsLsFileCache::ParseLogOutput(const Request& request, std::string_view outFile, std::string_view branch) {
    const std::time_t branchTime = branch.empty() ? 0 : Prm().cvs.GetProjectData().GetMilestoneTime(branch, true);
    Init(request.folder, true);
    std::map<std::string, DirInfo*> listings;
    CvsLogReader log(outFile);
    while (const auto file = log.GetLogData(branch, branchTime, request.folder)) {
        if (file->name.empty()) continue;  // No file of the work folder.
        const auto [listing, isNew] = listings.try_emplace(file->folder);
        if (isNew) listing->second = BeginFolder(file->folder);
        if (listing->second == nullptr) continue;
        AddEntry(request, *listing->second, JoinPath(file->folder, file->name), file->head, file->binary);
    }
}

LsFileCache::DirInfo* CvsLsFileCache::BeginFolder(std::string_view folder) {
    return CvsUtils::ValidRepositoryDirName(folder) ? &Init(folder, true) : nullptr;
}

void CvsLsFileCache::AddEntry(const Request& request, DirInfo& listing, std::string_view path, HeadInfo head,
                              bool binary) {
    Add(listing, GetNameOfPath(path), head.time);
    if (!request.callback) return;
    if (CvsUtils::InitLocker() && Prm().GetWorkingMode(binary) != WorkingMode::ConcurrentChanges) {
        head.locker = Prm().cvs.GetLocker(path);
    }
    request.callback(path, head, binary, head.time);
}

}  // namespace orvane
