/*
 * Fills the cache of file listings of a CVS project from the output of cvs commands, and remembers
 * which archives cvs could not read. Recalculate tries "ls" where the connection supports and
 * wants it, and falls back on "log". Either output is parsed into one listing per folder, and
 * AddEntry passes each file on to the cache and the caller's callback. When "log" gives up over a
 * damaged archive, RunLog collects the archives' names, drops the culprit and asks for the others
 * by "rlog". KeepUnreadable comes last and renews the map of unreadable archives, which mutex_
 * guards.
 */
#include "orvcore/remote/cvs/CvsLsFileCache.h"

#include <algorithm>
#include <map>
#include <string>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/cvs/AddOn.h"
#include "runners/cvs/Entries.h"

namespace orvane {

// Finds the first complaint that names an archive and splits it into path and reason. An answer of
// nullopt means that the failure had some other cause, and leaving out a file would not help.
std::optional<CvsUnreadableArchive> UnreadableArchiveIn(std::string_view errors) {
    constexpr std::string_view InFile = " in RCS file ", Unmapped = "Could not map memory to RCS archive ";
    // What the system says of a file of no bytes, which cannot be mapped.
    constexpr std::string_view Empty = ": Invalid argument";
    for (std::string_view line : Lines(errors)) {
        line = Trim(line);
        if (const std::size_t at = line.find(Unmapped); at != std::string_view::npos) {
            const std::string_view archive = line.substr(at + Unmapped.size());
            if (archive.ends_with(Empty))
                return CvsUnreadableArchive{std::string(archive.substr(0, archive.size() - Empty.size())),
                                            "it is empty"};
            // The system's reason follows the last colon: "/root/a.txt,v: Permission denied" gives
            // the archive "/root/a.txt,v" and "it cannot be opened: Permission denied". The last
            // one is taken because a path may hold a colon itself.
            const std::size_t said = archive.rfind(": ");
            if (said == std::string_view::npos) continue;
            return CvsUnreadableArchive{std::string(archive.substr(0, said)),
                                        Concat("it cannot be opened: ", archive.substr(said + 2))};
        }
        const std::size_t at = line.find(InFile);
        if (at == std::string_view::npos) continue;
        std::string_view reason = line.substr(0, at);
        // Takes off the program's own prefix: of "cvs [log aborted]: unexpected end of file" only
        // "unexpected end of file" is kept.
        if (const std::size_t said = reason.rfind("]: "); said != std::string_view::npos)
            reason.remove_prefix(said + 3);
        return CvsUnreadableArchive{std::string(Trim(line.substr(at + InFile.size()))), std::string(Trim(reason))};
    }
    return std::nullopt;
}

namespace {

/// The folder that a line of "ls" begins: "Directory mod/sub" or "D/mod/sub////".
std::optional<std::string_view> FolderOfLine(std::string_view line) {
    constexpr std::string_view EmptyFields = "////";
    if (const auto folder = AfterPrefix(line, "Directory ")) return folder;
    std::optional<std::string_view> folder = AfterPrefix(line, "D/");
    // "D/mod/sub////" becomes "mod/sub", the same form that the "Directory" heading gives.
    if (folder && folder->ends_with(EmptyFields)) folder->remove_suffix(EmptyFields.size());
    return folder;
}

/// The archive that a line of the stock program's complaints names as one that it passes over, and the rest read:
/// "cvs log: `/root/docs/b.txt,v' does not appear to be a valid rcs file".
std::optional<std::string_view> NotAnArchiveIn(std::string_view line) {
    constexpr std::string_view NotValid = "' does not appear to be a valid rcs file";
    const std::size_t begin = line.find('`');
    if (begin == std::string_view::npos || !line.ends_with(NotValid)) return std::nullopt;
    // The name lies between the backquote and the closing quote, which is part of NotValid. The
    // final 1 takes off the backquote itself.
    return line.substr(begin + 1, line.size() - NotValid.size() - begin - 1);
}

/// Whether the stock program's only complaints of an "rlog" by name are of files that it passed over: names that it
/// holds no archive for, such as a work file whose archive another removed ("cvs rlog: cannot find module
/// `docs/x.txt' - ignored"), and archives that are none.
bool OnlyFilesPassedOver(std::string_view errors) {
    // The prefix would otherwise stand before the first line only.
    errors = AfterPrefix(errors, "CVS Error: ").value_or(errors);
    bool any = false;
    for (std::string_view line : Lines(errors)) {
        line = Trim(line);
        // Progress lines are no complaints, and do not count as a file passed over either.
        if (line.empty() || Contains(line, ": Logging ")) continue;
        const bool passedOver = (Contains(line, "cannot find module `") && line.ends_with("' - ignored")) ||
                                NotAnArchiveIn(line) || Contains(line, "could not read RCS file for ");
        if (!passedOver) return false;
        any = true;
    }
    // False if no complaint was found at all: a failure that explains nothing must not pass for a
    // complete listing.
    return any;
}

/// The files below `folder` that CVS keeps here, relative to it.
void AddWorkFiles(std::string_view folder, std::string_view below, bool recursive, std::vector<std::string>& names) {
    const cvs::Entries entries(JoinPath(folder, below));
    for (const auto& [name, entry] : entries.byName) {
        // A file that is merely added has no archive in the repository yet, so "rlog" could not be
        // asked for it.
        if (!entry.IsAdded()) names.push_back(JoinPath(below, name));
    }
    if (!recursive) return;
    for (const std::string& sub : entries.Folders()) AddWorkFiles(folder, JoinPath(below, sub), true, names);
}

}  // namespace

// The keys are written with backslashes, so the path is brought to that form before the search.
std::optional<std::string> CvsLsFileCache::WhyUnreadable(std::string_view path) const {
    const std::lock_guard lock(mutex_);
    const auto found = unreadable_.find(ToBackslashes(path));
    if (found == unreadable_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> CvsLsFileCache::UnreadableBelow(std::string_view folder) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> below;
    for (const auto& [path, reason] : unreadable_) {
        if (PathStartsWith(path, ToBackslashes(folder))) below.push_back(path);
    }
    return below;
}

bool CvsLsFileCache::IsValidFile(std::string_view folder, std::string_view) const {
    // The slash added at the end lets the administrative folder itself match: "C:\work\CVS"
    // becomes "C:/work/CVS/", while "C:\work\CVSdocs" does not match.
    return !Contains(ToSlashes(folder) + "/", "/CVS/");
}

// A failed "ls" is not reported, because "log" can still answer. Only when that fails too does the
// user see an error, and it is the last one, that of "log". CVS's administrative folders are
// refused without a message.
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
    // The trunk is listed without "-r"; only a real branch is named.
    if (!branch.empty() && branch != ProjectData::GetTrunkName()) ls.arguments.push_back("-r" + branch);
    ls.arguments.push_back(CvsUtils::NameArgument(CvsUtils::GetPathTail(request.folder, connection.GetModule())));

    if (!Succeeded(connection.CallCvs(ls))) return connection.GetLsCommandErr();
    ParseLsOutput(request, connection.GetPathHead(request.folder), output.Path());
    KeepUnreadable(request, PassedOver(request));
    return OperationReturnState::Success;
}

void CvsLsFileCache::ParseLsOutput(const Request& request, std::string_view headPath, std::string_view outFile) {
    // A file's line begins with a slash, so the split leaves an empty field 0 and the name is
    // field 1: "/b.bin/1.4/date/-kb/dead" has the revision "1.4" in field 2 and "dead" in field 5.
    enum Field { Name = 1, Revision, Date, Options, Remark, Count };
    std::string folder(request.folder);
    // Files listed before the first heading belong to the requested folder.
    DirInfo* listing = &Init(folder, true);
    const std::string output = files::Read(outFile).value_or("");
    for (const std::string_view line : Lines(output)) {
        if (const auto heading = FolderOfLine(line)) {
            folder = ToBackslashes(Concat(headPath, "/", *heading));
            // Null for a folder whose name is refused; its files are then skipped until the next
            // heading.
            listing = BeginFolder(folder);
        } else if (line.starts_with('/') && listing != nullptr) {
            std::vector<std::string_view> fields = Split(line, '/');
            // Fills up a short line with empty fields, so that each index below exists.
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
    // The stock program gives up a whole folder for one archive that it cannot read; the others are then asked by
    // name, without it, of "rlog", which also knows those that are not checked out here.
    std::map<std::string, std::string> unreadable;
    std::optional<std::vector<std::string>> names;
    const auto logByName = [&] {
        CvsUtils::Call rlog{{"rlog", "-r" + branch}, request.folder, output.Path()};
        const std::string tail = ToSlashes(CvsUtils::GetPathTail(request.folder, connection.GetModule()));
        for (const std::string& name : *names) rlog.arguments.push_back(Concat(tail, "/", ToSlashes(name)));
        return connection.CallCvs(rlog);
    };
    while (!Succeeded(names ? logByName() : connection.GetLogCommand(request.folder, scope, output.Path())) &&
           !Contains(CvsUtils::GetLastError(), "nothing known") &&
           !(names && OnlyFilesPassedOver(CvsUtils::GetLastError()))) {
        // Taken before ArchivesOf, which runs commands of its own and so changes the last error.
        const std::optional<CvsUnreadableArchive> refusal = UnreadableArchiveIn(CvsUtils::GetLastError());
        // The names are collected once, at the first refusal. Later rounds work on the same
        // shrinking list.
        if (!refusal || (!names && !(names = ArchivesOf(request)))) return OperationReturnState::Failure;
        const auto damaged = std::ranges::find_if(*names, [&](const std::string& name) {
            const auto [parent, file] = SplitPath(name);
            // The complaint names the archive where it really lies, which for a deleted file is
            // the "Attic", while `names` leaves that folder out.
            return refusal->archive == ServerArchive(request, name) ||
                   refusal->archive == ServerArchive(request, JoinPath(JoinPath(parent, "Attic"), file));
        });
        // Without a name to drop, the next call would fail in the same way.
        if (damaged == names->end()) return OperationReturnState::Failure;
        unreadable[JoinPath(request.folder, *damaged)] = refusal->reason;
        names->erase(damaged);
        // An "rlog" without names would not be limited to this folder's files.
        if (names->empty()) break;
    }
    // An archive that is already in the map keeps the reason found in the loop, as merge does not
    // overwrite.
    unreadable.merge(PassedOver(request));
    if (names && names->empty()) {
        // No archive is left to ask for, and the output file holds only what a failed call wrote,
        // so it is not parsed.
        Init(request.folder, true);
    } else {
        if (names) NameWorkFiles(request, *names, output.Path());
        ParseLogOutput(request, output.Path(), branch);
    }
    KeepUnreadable(request, std::move(unreadable));
    return OperationReturnState::Success;
}

// Reads the error output of the command that ran last, so it must be called before another one
// runs. These complaints can come with a call that succeeded, which is why RunLs asks too.
std::map<std::string, std::string> CvsLsFileCache::PassedOver(const Request& request) const {
    std::map<std::string, std::string> unreadable;
    const std::string errors = files::Read(cvs::ErrorFile).value_or("");
    for (const std::string_view line : Lines(errors)) {
        const std::optional<std::string_view> archive = NotAnArchiveIn(Trim(line));
        if (const auto name = archive ? NameOfArchive(request, *archive) : std::nullopt) {
            unreadable[JoinPath(request.folder, *name)] = "it is not an RCS archive";
        }
    }
    return unreadable;
}

void CvsLsFileCache::KeepUnreadable(const Request& request, std::map<std::string, std::string> unreadable) {
    const std::lock_guard lock(mutex_);
    // What was known of the listed folder is forgotten first, so an archive that has been repaired
    // drops out. A listing without subfolders says nothing about them, and their entries stay.
    std::erase_if(unreadable_, [&](const auto& entry) {
        return PathStartsWith(entry.first, request.folder) &&
               (request.recursive || IsSamePath(GetFolderOfPath(entry.first), request.folder));
    });
    for (auto& [path, reason] : unreadable) {
        const auto [folder, name] = SplitPath(path);
        // The file still appears in its folder's listing, with AskTheFile in place of a time, as
        // the listing could not tell one.
        if (CvsUtils::ValidRepositoryDirName(folder)) Add(Init(folder, false), name, AskTheFile);
        unreadable_[path] = std::move(reason);
    }
}

// The names are relative to the requested folder and free of "Attic". Nullopt means that cvs
// failed for a reason other than an unreadable archive.
std::optional<std::vector<std::string>> CvsLsFileCache::ArchivesOf(const Request& request) {
    CvsUtils& connection = Prm().cvs;
    const Scratch output = Scratch::NewFile("log", ".txt");
    // With "-R" cvs prints only the archives' paths, one on each line, and need not report their
    // revisions.
    CvsUtils::Call log{{"log", "-R"}, request.folder, output.Path()};
    if (!request.recursive) log.arguments.emplace_back("-l");
    const bool listedAll = Succeeded(connection.CallCvs(log));
    // An archive that the stock program cannot open at all ends even this listing. It names the archives in their
    // order up to that one; those after it are found among the files kept here, and by name.
    const std::optional<CvsUnreadableArchive> refusal =
        listedAll ? std::nullopt : UnreadableArchiveIn(CvsUtils::GetLastError());
    if (!listedAll && !refusal) return std::nullopt;
    std::vector<std::string> names;
    const auto addArchive = [&](std::string_view archive) {
        if (std::optional<std::string> name = NameOfArchive(request, archive)) names.push_back(std::move(*name));
    };
    const std::string listed = files::Read(output.Path()).value_or("");
    for (const std::string_view line : Lines(listed)) addArchive(Trim(line));
    if (refusal) {
        // The culprit is added by hand because the listing stopped at it, and RunLog must find it
        // in the list to drop it.
        addArchive(refusal->archive);
        AddWorkFiles(request.folder, {}, request.recursive, names);
        AddFilesOfHistory(request, names);
        std::ranges::sort(names);
        // The three sources overlap. A name left in twice would be asked for twice, and a damaged
        // one would cost RunLog a round for each copy.
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
    return names;
}

// Finds files that have no work file here, such as those another user added. Names whose archive
// has gone since do no harm: "rlog" passes over them, and OnlyFilesPassedOver accepts that. If the
// history is not available, the list stays as it is.
void CvsLsFileCache::AddFilesOfHistory(const Request& request, std::vector<std::string>& names) {
    CvsUtils& connection = Prm().cvs;
    const Scratch output = Scratch::NewFile("history", ".txt");
    const std::string tail = ToSlashes(CvsUtils::GetPathTail(request.folder, connection.GetModule()));
    if (tail.empty()) return;
    // Additions, changes and removals, of every user.
    CvsUtils::Call history{{"history", "-a", "-xAMR", "-p" + tail}, request.folder, output.Path()};
    if (!Succeeded(connection.CallCvs(history))) return;
    // "A 2026-12-30 19:10 +0000 ann 1.1 my file.txt   docs/sub == /home/ann/docs": the name runs up to the folder.
    enum Field { Kind, Date, Time, Zone, User, Revision, Rest };
    const std::string listed = files::Read(output.Path()).value_or("");
    for (const std::string_view line : Lines(listed)) {
        std::string_view rest = line;
        // Steps over the six fields before the name, each with the blanks behind it. The example
        // is left with "my file.txt   docs/sub == /home/ann/docs"; a line that is too short ends
        // up empty.
        for (int field = Kind; field < Rest && !rest.empty(); ++field) {
            rest = TrimLeft(rest.substr(std::min(rest.find(' '), rest.size())));
        }
        rest = rest.substr(0, rest.find(" == "));
        // Searched from the end, because the file's name may hold blanks and the folder's name as
        // well. For the tail "docs" the example gives the folder "docs/sub" and the file "my
        // file.txt".
        const std::size_t at = rest.rfind(Concat(" ", tail));
        if (at == std::string_view::npos) continue;
        const std::string_view folder = Trim(rest.substr(at + 1)), file = TrimRight(rest.substr(0, at));
        if (file.empty()) continue;
        // The search also hits a folder such as "docs2", which merely begins like the tail. It is
        // neither equal to "docs" nor below "docs/", and is left out.
        if (folder == tail) {
            names.push_back(std::string(file));
        } else if (const auto below = AfterPrefix(folder, tail + "/"); below && request.recursive) {
            names.push_back(JoinPath(ToBackslashes(*below), file));
        }
    }
}

// The way back from ServerArchive: for the folder "/root/docs", "/root/docs/sub/Attic/b.txt,v"
// becomes "sub\b.txt". A path outside the folder, or one without ",v", gives nullopt.
std::optional<std::string> CvsLsFileCache::NameOfArchive(const Request& request, std::string_view archive) const {
    const std::string folder = ServerFolder(request) + "/";
    if (!archive.starts_with(folder) || !archive.ends_with(",v")) return std::nullopt;
    std::string name = ToBackslashes(archive.substr(folder.size(), archive.size() - folder.size() - 2));
    const auto [parent, file] = SplitPath(name);
    if (GetNameOfPath(parent) == "Attic") name = JoinPath(GetFolderOfPath(parent), file);
    return name;
}

std::string CvsLsFileCache::ServerArchive(const Request& request, std::string_view name) const {
    return Concat(ServerFolder(request), "/", ToSlashes(name), ",v");
}

// "rlog" reads the repository alone and prints no "Working file:" line. This adds one behind each
// "RCS file:" line whose archive is known, so that the output reads like that of "log" when
// ParseLogOutput gets it.
void CvsLsFileCache::NameWorkFiles(const Request& request, const std::vector<std::string>& names,
                                   std::string_view outFile) const {
    std::map<std::string, std::string, std::less<>> byArchive;
    for (const std::string& name : names) {
        byArchive[ServerArchive(request, name)] = name;
        const auto [parent, file] = SplitPath(name);
        // Whether a file lies in the "Attic" is not known from its name, so both places lead to
        // it.
        byArchive[ServerArchive(request, JoinPath(JoinPath(parent, "Attic"), file))] = name;
    }
    std::string named;
    const std::string log = files::Read(outFile).value_or("");
    for (const std::string_view line : Lines(log)) {
        named.append(line).append("\n");
        const std::optional<std::string_view> archive = AfterPrefix(line, "RCS file: ");
        if (!archive) continue;
        if (const auto found = byArchive.find(Trim(*archive)); found != byArchive.end()) {
            named.append(Concat("Working file: ", ToSlashes(found->second), "\n"));
        }
    }
    Verify(files::Write(outFile, named));
}

std::string CvsLsFileCache::ServerFolder(const Request& request) const {
    const CvsUtils& connection = Prm().cvs;
    std::string root = connection.GetRepRoot();
    // The complaints and listings of a local repository are compared with this path, so it takes
    // the host's form where there is one.
    if (connection.GetMode() == CvsUtils::ServerMode::Local) root = ToHostPath(root).value_or(root);
    // A root that ends in a slash must not give two: "/root/" and "docs" make "/root/docs".
    return Concat(TrimRight(ToSlashes(root), "/"), "/",
                  ToSlashes(CvsUtils::GetPathTail(request.folder, connection.GetModule())));
}

void CvsLsFileCache::ParseLogOutput(const Request& request, std::string_view outFile, std::string_view branch) {
    const std::time_t branchTime = branch.empty() ? 0 : Prm().cvs.GetProjectData().GetMilestoneTime(branch, true);
    // Done before reading, so that a folder without any files has a listing too.
    Init(request.folder, true);
    std::map<std::string, DirInfo*> listings;
    CvsLogReader log(outFile);
    while (const auto file = log.GetLogData(branch, branchTime, request.folder)) {
        if (file->name.empty()) continue;  // No file of the work folder.
        // Each folder is begun once, in whatever order its files come. A refused folder is
        // remembered as null, and its files are skipped.
        const auto [listing, isNew] = listings.try_emplace(file->folder);
        if (isNew) listing->second = BeginFolder(file->folder);
        if (listing->second == nullptr) continue;
        AddEntry(request, *listing->second, JoinPath(file->folder, file->name), file->head, file->binary);
    }
}

LsFileCache::DirInfo* CvsLsFileCache::BeginFolder(std::string_view folder) {
    return CvsUtils::ValidRepositoryDirName(folder) ? &Init(folder, true) : nullptr;
}

// The head is taken by value because the locker is filled in here, for the callback alone; the
// cache keeps just the time.
void CvsLsFileCache::AddEntry(const Request& request, DirInfo& listing, std::string_view path, HeadInfo head,
                              bool binary) {
    Add(listing, GetNameOfPath(path), head.time);
    if (!request.callback) return;
    // The working mode can differ between text and binary files. Under concurrent changes the
    // locker is not looked up.
    if (CvsUtils::InitLocker() && Prm().GetWorkingMode(binary) != WorkingMode::ConcurrentChanges) {
        head.locker = Prm().cvs.GetLocker(path);
    }
    request.callback(path, head, binary, head.time);
}

}  // namespace orvane
