// The requests about a project as a whole.

#include <algorithm>
#include <cstdint>

#include "orvcore/core/history/Search.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Gives a result made on this workstation the same form as a downloaded one. An empty Scratch
// means that the file could not be created or written.
Scratch ScratchHolding(std::string_view content) {
    Scratch file = Scratch::NewFile("tmp", ".log");
    return Verify(file && files::Write(file.Path(), content)) ? std::move(file) : Scratch();
}

// Turns the empty Scratch of a failed request into nullopt, so that callers test for failure once.
std::optional<std::string> ReadReply(const Scratch& file) {
    return Verify(static_cast<bool>(file)) ? files::Read(file.Path()) : std::nullopt;
}

/// Nothing when the list is damaged or a name leaves the root.
std::optional<std::string> WithWorkPaths(std::string serversList, std::string_view root) {
    // The paths are collected before anything is written, because the count comes first in the
    // archive and empty names are skipped: a list of 3 names with one empty is stored with the
    // count 2. No space is reserved from the server's count, so memory grows just with the names
    // really read.
    std::vector<std::string> paths;
    try {
        CArchive names = CArchive::Loading(std::move(serversList));
        for (std::uint32_t left = names.ReadDword(); left != 0; --left) {
            const std::string name = names.ReadString();
            if (name.empty()) continue;
            const std::optional<std::string> path = IisUtils::WorkPathOf(root, name);
            // One bad name rejects the whole list, so a caller does not mistake a shortened list
            // for a full one.
            if (!Verify(path.has_value())) return std::nullopt;
            paths.push_back(*path);
        }
    } catch (const CArchiveException& error) {
        TraceAssertion(error.what());
        return std::nullopt;
    }
    CArchive list = CArchive::Storing();
    list.WriteDword(static_cast<std::uint32_t>(paths.size()));
    for (const std::string& path : paths) list.WriteString(path);
    return list.Bytes();
}

}  // namespace

// Leading slashes of both kinds go first, so the name is read as relative: "/docs/a.txt" under
// "C:\work" gives "C:\work\docs\a.txt". The inside check has to come before the join, while the
// text is still relative.
std::optional<std::string> IisUtils::WorkPathOf(std::string_view root, std::string_view name) {
    const std::string relative = ToBackslashes(TrimLeft(name, "\\/"));
    if (relative.empty() || !StaysInsideFolder(relative)) return std::nullopt;
    return JoinPath(root, relative);
}

// Cuts by length and does not compare, so path must really begin with root: "C:\work" and
// "C:\work\docs\a.txt" give "docs\a.txt". The min keeps substr in range for a path shorter than
// root, which gives an empty name. The result is a view into path and must not outlive it.
std::string_view IisUtils::RelativeName(std::string_view root, std::string_view path) {
    return TrimLeft(path.substr(std::min(root.size(), path.size())), "\\/");
}

bool IisUtils::ConnectToExistingPrj() {
    // This operation answers "1" for yes, so IsOk, which looks for "OK", would not do here.
    return CallIisAsp("testExistprj", {Worker(), Project()}).text == "1";
}

bool IisUtils::CreateProject(std::string_view folder) {
    if (ConnectToExistingPrj()) return true;
    // A false answer from ConnectToExistingPrj has two causes. CallIisAsp clears error_ when the
    // server answered and fills it when the request failed, so an empty error_ here means that the
    // project is absent, and just then is creation requested.
    return Verify(error_.empty() && !folder.empty() &&
                  CallIisAsp("CreateProject", {Project(), {"folder", folder}, Worker()}).IsOk());
}

bool IisUtils::SetBranch(std::string_view branch) {
    return CallIisAsp("SetBranch", {Project(), {"branch", branch}, Worker()}).IsOk();
}

bool IisUtils::GetMstFile(std::string_view milestone, bool recalculate, std::string_view path) {
    // Recalculating gets 120 seconds in place of 15. The result lands in a scratch file first and
    // replaces path once it is complete, so a failed request leaves path alone.
    const Scratch file = GetIisAspReply(CallIisAsp(
        "GetMstFile", {Project(), {"milestoneName", milestone}, {"recalculate", Bool2Str(recalculate)}, Worker()},
        recalculate ? LongTimeOut : ShortTimeOut));
    return Verify(file && MoveFileOver(file.Path(), path));
}

Scratch IisUtils::GetMstReport(std::string_view milestone, std::string_view root) {
    const std::optional<std::string> report =
        ReadReply(GetIisAspReply(CallIisAsp("GetMstReport", {Project(), {"milestoneName", milestone}, Worker()})));
    if (!report) return {};
    // Asked for after the report has been read, so a failed report costs no second request.
    const std::string serversRoot = ServerUserProjectWorkDir();

    std::string local;
    for (const std::string_view line : Lines(*report)) {
        // The first line is copied unchanged. Each pass appends a line end, so local is empty on
        // the first pass alone, even if that line is blank. With no server root known, the other
        // lines stay as they are too.
        const bool heading = local.empty();
        local += heading || serversRoot.empty() ? std::string(line) : ReplaceAll(line, serversRoot, root);
        local += '\n';
    }
    return ScratchHolding(ToCrLf(local));
}

std::string IisUtils::ServerUserProjectWorkDir() {
    std::string folder = CallIisAsp("GetPrjRoot", {Project(), Worker()}).text;
    Verify(!folder.empty());
    return folder;
}

std::string IisUtils::ServerWorkDir() {
    std::string folder = CallIisAsp("ServerWork", {}).text;
    Verify(!folder.empty());
    return folder;
}

std::string IisUtils::GetRcsDirPermitions() {
    std::string report = CallIisAsp("GetRcsDirPermitions", {Project(), Worker()}).text;
    Verify(!report.empty());
    return report;
}

Scratch IisUtils::GetEventLog() {
    // The reply names a file that is used as downloaded, without the unpacking that GetIisAspReply
    // does.
    return Download(CallIisAsp("GetEventLog", {Project(), Worker()}).text);
}

bool IisUtils::ResetEventLog() {
    return CallIisAsp("ResetEventLog", {Project(), Worker()}, LongTimeOut).IsOk();
}

Scratch IisUtils::GetPrjHierarchyFile() {
    return GetIisAspReply(CallIisAsp("GetPrjHierarchy", {Project(), Worker()}));
}

Scratch IisUtils::Search(const SearchPrm& request, std::string_view root) {
    const Reply reply = CallIisAsp("Search", {Worker(),
                                              Project(),
                                              {"text", request.pattern},
                                              {"searchTitle", Bool2Str(request.description)},
                                              {"searchDesc", Bool2Str(request.logs)},
                                              {"searchBody", Bool2Str(request.content)},
                                              {"wholeWord", Bool2Str(request.wholeWord)},
                                              {"matchCase", Bool2Str(request.caseSensitive)},
                                              {"regExp", Bool2Str(request.regularExpression)}});
    // The stages are linked by the optional: a failed download, a damaged list or a bad name each
    // lead to an empty Scratch. A search without hits is different, and gives a file with the
    // count 0.
    std::optional<std::string> found = ReadReply(Download(reply.text));
    if (found) found = WithWorkPaths(std::move(*found), root);
    return found ? ScratchHolding(*found) : Scratch();
}

Scratch IisUtils::ProjectList(bool scan, std::string_view filterFolder) {
    return ShowingFailure(GetIisAspReply(CallIisAsp(
        "GetPrjList", {Project(), Worker(), {"filterFolder", filterFolder}, {"scan", Bool2Str(scan)}}, LongTimeOut)));
}

bool IisUtils::ProjectListInMap(CStrMap<int>& map, bool scan, std::string_view folder, std::string_view root) {
    // For a folder equal to root the relative name is empty, which ProjectList takes as the whole
    // project.
    const std::optional<std::string> listing = ReadReply(ProjectList(scan, RelativeName(root, folder)));
    if (!listing) return false;
    for (const std::string_view line : Tokens(*listing, "\r\n")) {
        // The name is the part before the first "|", or the whole line without one. A name that is
        // refused ends the loop with false, while entries added before it stay in map.
        const std::optional<std::string> path = WorkPathOf(root, line.substr(0, line.find('|')));
        if (!Verify(path.has_value())) return false;
        map[ToLower(*path)] = 1;
    }
    return true;
}

Scratch IisUtils::GetProjectListEx() {
    return ShowingFailure(GetIisAspReply(CallIisAsp("GetProjectListEx", {Worker()}, LongTimeOut)));
}

Scratch IisUtils::ShowingFailure(Scratch listing) const {
    // error_ can be empty after a failure: when the download works but its content is not gzip,
    // nothing sets it. The general text then stands in.
    if (!listing) ShowError(error_.empty() ? Format(Text::UnknownDownloadError) : error_);
    return listing;
}

}  // namespace orvane
