// Logs, edits, what the server can do, and tags.

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RcsDate.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using enum OperationReturnState;

/// What a server can do, known by a marker in its version line. The first marker found decides; a line with none
/// is a capable server.
struct ServerMarker {
    std::string_view marker;
    bool capable;  ///< Answers "ls" and takes the options of the extended import.
};
// Markers are matched as substrings, so "(CVS) 1.11" also covers "(CVS) 1.11.22". A marker that
// contains another one has to stand before it to have any effect.
constexpr std::array<ServerMarker, 4> ServerMarkers{{
    {"(CVSNT) 2.0.4", true},
    {"(CVSNT) 2.0.5", true},
    {"(CVS) 1.12.9", false},
    {"(CVS) 1.11", false},
}};

/// Appends the records that `next` gives, and returns how many had a revision.
int AppendRevisions(std::string_view host, const std::function<std::optional<CvsLogReader::ArchiveRevision>()>& next,
                    std::string& list) {
    int count = 0;
    while (const auto found = next()) {
        if (found->revision.empty()) continue;
        // The archive's first character is dropped because ":/" already supplies the slash:
        // "/cvs/a.c,v" on host "srv" gives "srv:/cvs\a.c,v", then a tab and the trunk or branch.
        // An empty path would make `substr` throw.
        list +=
            Concat(host, ":/", ToBackslashes(found->archive).substr(1), "\t", GetTrunkIffBranch(found->revision), "\n");
        ++count;
    }
    return count;
}

}  // namespace

OperationReturnState CvsUtils::GetLogCommand(std::string_view folder, const LogScope& scope, std::string_view outFile) {
    Call log{{"log"}, folder, outFile};
    if (scope.time != 0) log.arguments.push_back("-d" + FormatRcsDate(scope.time));
    // A date without a revision limits the log to the default branch. Otherwise "-r" is sent:
    // "-r1.4" for revision "1.4", and a bare "-r" when the scope has neither date nor revision.
    log.arguments.push_back(scope.revision.empty() && scope.time != 0 ? "-b" : Concat("-r", scope.revision));
    if (!scope.name.empty()) {
        log.arguments.push_back(NameArgument(scope.name));
    } else if (!scope.recursive) {
        log.arguments.emplace_back("-l");
    }
    return CallCvs(log);
}

std::string CvsUtils::GetLocker(std::string_view path) {
    const auto [folder, name] = SplitPath(path);
    const Scratch output = Scratch::NewFile("lockers", ".txt");
    return Succeeded(CallCvs({{"editors", NameArgument(name)}, folder, output.Path()})) ? ParsEditOutput(output.Path())
                                                                                        : "";
}

bool CvsUtils::DoLock(std::string_view path, bool lock) {
    const auto [folder, name] = SplitPath(path);
    const Scratch output = Scratch::NewFile("cvsout", ".txt");
    Call call{{"edit", "-c"}, folder, output.Path()};
    if (!lock) call.arguments = {"unedit"};
    if (!lock && AdminSupported()) call.arguments.insert(call.arguments.end(), {"-u", CvsUserName()});
    call.arguments.push_back(NameArgument(name));
    if (Succeeded(CallCvs(call))) return true;
    // A refused "edit" still counts as done when this same user already holds the file, so locking
    // twice succeeds. A failed "unedit" stays a failure.
    return lock && Contains(GetLastError(), "Files being edited!") && LockedByUser(output.Path(), CvsUserName());
}

// Gives the first line with "Server:". The result is empty when the call fails, which the user is
// told, and when no such line comes back.
std::string CvsUtils::GetServerVersion() {
    const Scratch output = Scratch::NewFile("version", ".txt");
    if (!Succeeded(CallCvs({.arguments = {"ver"}, .outFile = output.Path(), .logOutput = true}))) {
        ShowError(Text::CvsVersionUnknown, GetLastError());
        return {};
    }
    const std::string versions = files::Read(output.Path()).value_or("");
    for (const std::string_view line : Lines(versions)) {
        if (Contains(line, "Server:")) return std::string(line);
    }
    return {};
}

// Both abilities follow from one verdict. An empty version holds no marker, so a server that gave
// none is taken as capable; `GetLsCommandErr` withdraws "ls" later if the server refuses it.
void CvsUtils::SetFlagsByServerVersion() {
    const std::string version = GetServerVersion();
    const auto found =
        std::ranges::find_if(ServerMarkers, [&](const ServerMarker& known) { return Contains(version, known.marker); });
    settings_.lsSupported = settings_.extendedImport = found == ServerMarkers.end() || found->capable;
}

bool CvsUtils::AdminLogSupport(std::string_view folder, const ConnectionString& root) {
    // No such file exists, so nothing is locked; what counts is the reason for the refusal.
    return Succeeded(DoCallCvs({{"admin", "-l", "abcxhgtv4rdggdkskhssfdfd"}, folder}, root)) ||
           !Contains(GetLastError(), "restricted to repository administrators");
}

// This is more than a query: it clears `freshCheckOut`, so the first call after a fresh checkout
// gives false, unless the user option asks for "ls" always, and the next one gives true. With a
// branch defined it returns earlier and leaves the flag for a later call.
bool CvsUtils::UseLsForRecalculate() {
    if (GetProjectData().AnyBranchDefined()) return false;
    return !std::exchange(session_.freshCheckOut, false) || GetUserOptions().useAlwaysLsRecalculate;
}

// Without a module the raw output of "ls" lands in `outFile` and is left for the caller to filter,
// as `LoadModulesFromLs` does. With one, the recursive listing goes to a scratch file first and
// `outFile` gets the filtered form.
OperationReturnState CvsUtils::GetLsCommand(std::string_view outFile, bool showError, bool showUnsupported) {
    const Scratch listing = Scratch::NewFile("tmpcout", ".txt");
    Call ls{.arguments = {"ls"}, .outFile = outFile};
    if (!GetModule().empty()) ls = {.arguments = {"ls", "-R", NameArgument(GetModule())}, .outFile = listing.Path()};
    if (Succeeded(CallCvs(ls))) return SuccessIf(GetModule().empty() || GetFilteredLsFromFile(listing.Path(), outFile));

    const OperationReturnState result = GetLsCommandErr();
    if (result == AlreadyDone ? showUnsupported : showError) ShowError(Text::CvsCallFailed, GetLastError());
    return result;
}

// Tells a server without "ls" from a call that failed for another reason; the former is remembered
// in the settings. It reads the last error, so it has to run before another CVS call.
OperationReturnState CvsUtils::GetLsCommandErr() {
    if (!Contains(GetLastError(), "not support")) return Failure;
    settings_.lsSupported = false;
    return AlreadyDone;
}

// `position` is a complete option such as "-r1.4". Options go before the tag, and the tag before
// the file: a forced branch "v1" on "a.c" is in effect "tag -F -r1.4 -b v1 a.c". Without a file
// the whole folder is tagged.
bool CvsUtils::SetTag(std::string_view folder, const TagRequest& request, std::string_view position) {
    if (!Verify(!request.tag.empty())) return false;
    Call tag{{"tag"}, folder};
    if (request.force) tag.arguments.emplace_back("-F");
    if (!position.empty()) tag.arguments.emplace_back(position);
    if (request.branch) tag.arguments.emplace_back("-b");
    tag.arguments.push_back(NameArgument(request.tag));
    if (!request.file.empty()) tag.arguments.push_back(NameArgument(request.file));
    return Succeeded(CallCvs(tag));
}

bool CvsUtils::SetCvsMileStoneByDate(std::string_view folder, const TagRequest& request, std::time_t time) {
    return SetTag(folder, request, time != 0 ? "-D" + FormatRcsDate(time) : "");
}

bool CvsUtils::SetCvsMileStoneByName(std::string_view folder, const TagRequest& request, std::string_view revision) {
    return SetTag(folder, request, Verify(!revision.empty()) ? Concat("-r", revision) : "");
}

bool CvsUtils::GetRevisionByName(std::string_view folder, std::string_view name, std::string_view tag,
                                 std::string& list, int& count) {
    // Reset before the call, so a failure leaves 0; `list` is only appended to.
    count = 0;
    const Scratch output = Scratch::NewFile("log", ".txt");
    // The option "-h" keeps the log to the file headers, which is where CVS prints the tags.
    Call log{{"log", "-h"}, folder, output.Path()};
    if (!name.empty()) log.arguments.push_back(NameArgument(name));
    if (!Verify(Succeeded(CallCvs(log)))) return false;
    CvsLogReader reader(output.Path());
    count = AppendRevisions(
        GetHost(), [&] { return reader.ParseRevisionByName(tag); }, list);
    return true;
}

// `count` is added to, not reset as in `GetRevisionByName`, so it must hold a number before the
// call. With an empty `name` the log covers the folder and those below it.
bool CvsUtils::GetRevisionByDate(std::string_view folder, std::string_view name, std::string_view revision,
                                 std::time_t time, std::string& list, int& count) {
    const Scratch output = Scratch::NewFile("log", ".txt");
    if (!Verify(Succeeded(GetLogCommand(folder, {name, true, revision, time}, output.Path())))) return false;
    CvsLogReader reader(output.Path());
    count += AppendRevisions(
        GetHost(), [&] { return reader.ParseRevisionByDate(); }, list);
    return true;
}

}  // namespace orvane
