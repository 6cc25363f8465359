/*
 * Carries out the archive operations of one document by asking a web server. An operation names
 * the document by its path inside the project, sends the request through an `IisUtils` made for
 * that call, and turns the outcome into a state or a parsed value. Replies with text arrive as
 * scratch files, which are copied to the caller's file or parsed. The file data line is one such
 * reply, and both the archive time and the head information are read from it.
 */
#include "orvcore/remote/internet/IisFileActions.h"

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/FileData.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/InternetTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// A reply that tests false means that the request failed; the test comes first, so that its path
// is not used then.
bool Deliver(const Scratch& reply, std::string_view outFile) {
    return Verify(reply && files::Copy(reply.Path(), outFile));
}

}  // namespace

IisFileActions::IisFileActions(RCSFile& owner) : GnuRcsFileActions(owner) {
    SetUserName(owner.GetPrm().remote.User);
}

IisUtils IisFileActions::Server() const {
    return IisUtils(Owner().GetPrm().remote);
}

// The name sent to the server. It normally comes from the work file, but from the archive when
// `HasStandIn()` is true, with the archive suffix cut off: for a suffix of two characters,
// "src\a.c,v" becomes "src\a.c".
std::string IisFileActions::FileName() const {
    const ProjectData& project = GetProjectData();
    if (!Owner().HasStandIn()) return std::string(IisUtils::RelativeName(project.WorkstationWorkRoot(), GetWorkName()));
    const std::string_view archive = IisUtils::RelativeName(project.RepositoryRoot(), GetArchiveName());
    return std::string(archive.substr(0, archive.size() - RCSSetup::SuffixLength()));
}

std::optional<std::string> IisFileActions::ReadFileDataLine() const {
    const Scratch reply = Server().GetHead(FileName());
    const std::optional<std::string> text = reply ? files::Read(reply.Path()) : std::nullopt;
    // Just the first line counts: "abc\r\nxyz" gives "abc", and text without a line break is taken
    // whole. An empty reply gives an empty string, which callers must keep apart from no value,
    // the sign of a failed request.
    return text ? std::optional(text->substr(0, text->find_first_of("\r\n"))) : std::nullopt;
}

// Sends nothing to the server; the answer depends on `force` alone.
OperationReturnState IisFileActions::CreateArchive(bool, bool force) {
    // Told that this call made the archive, the owner would delete it after a failed check-in, whoever's it is.
    return force ? OperationReturnState::Success : OperationReturnState::AlreadyDone;
}

// The cache answers where it can. Its `AskTheFile` value is not a time but means that this
// document has to be asked for by a request of its own.
std::time_t IisFileActions::GetArchiveTime() {
    const auto [folder, name] = SplitPath(GetWorkName());
    const std::time_t listed = GetFileCache().LookupEx(folder, name);
    if (listed != LsFileCache::AskTheFile) return listed;

    const std::optional<std::string> line = ReadFileDataLine();
    // Tested before parsing, because an empty line is a definite answer, no archive, while a
    // failed request or an unreadable line below ends as `CannotTell`.
    if (line && line->empty()) return ArchiveTime::NoArchive;
    const std::optional<FileData> data = line ? RCSFile::ParseFileDataStr(*line) : std::nullopt;
    return data ? data->archiveTime : ArchiveTime::CannotTell;
}

void IisFileActions::InvalidateFile(bool removed) {
    GetFileCache().InvalidateFile(GetWorkName(), removed);
}

OperationReturnState IisFileActions::Rlog(std::string_view outFile) {
    return SuccessIf(Deliver(Server().DisplayRlog(FileName()), outFile));
}

OperationReturnState IisFileActions::Admin(std::string_view option1, std::string_view option2) {
    return SuccessIf(Server().DoAdmin(FileName(), option1, option2));
}

OperationReturnState IisFileActions::SetLock(bool lock) {
    return SuccessIf(Server().DoLock(FileName(), lock));
}

OperationReturnState IisFileActions::CheckOut(const CheckOutRequest& request) {
    CheckOutRequest targeted = request;
    // An empty target means the work file. It is filled in here, since the name sent along is
    // relative to the project and does not say where the local file lies.
    if (targeted.outFile.empty()) targeted.outFile = GetWorkName();
    return SuccessIf(Server().CheckOut(FileName(), targeted));
}

// The work file goes up first and the check-in refers to it by pack name, both through the same
// `IisUtils`. If the upload fails, no check-in is requested.
OperationReturnState IisFileActions::CheckIn(const CheckInRequest& request, bool) {
    IisUtils server = Server();
    const std::optional<std::string> packName = server.UploadFile(GetWorkName());
    return SuccessIf(Verify(packName.has_value()) && server.CheckIn(FileName(), *packName, request));
}

std::optional<HeadInfo> IisFileActions::GetHeadInfo(ArchiveFacts& facts) {
    // A failed request is handed to the parser as an empty line, the same as a document without an
    // archive. `facts` is written only after a successful parse.
    const std::optional<FileData> data = RCSFile::ParseFileDataStr(ReadFileDataLine().value_or(""));
    if (!Verify(data.has_value())) return std::nullopt;
    facts = {data->binary, data->description};
    return data->head;
}

std::optional<BranchHeads> IisFileActions::GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) {
    const Scratch reply = Server().GetMergeInfo(FileName(), branch, lastMergeTime);
    return reply ? BranchMergeInfo::UnPackMergeInfoFromFile(reply.Path()) : std::nullopt;
}

OperationReturnState IisFileActions::Rename(std::string_view newWork, bool move) {
    const std::string root = GetProjectData().WorkstationWorkRoot();
    const std::string path = ToBackslashes(newWork);
    // Slashes are made alike and the root loses its trailing ones before the comparison, so
    // "C:/work/a.c" is found under "C:\work\". A path such as "C:\work\..\x" also starts with the
    // root, hence the separate test for parent components.
    if (root.empty() || !PathStartsWith(path, ToBackslashes(TrimRight(root, "\\/"))) || HasParentComponent(path)) {
        ShowError(Text::RenameLeavesProject, newWork, root);
        return OperationReturnState::Failure;
    }
    if (!Server().Rename(FileName(), IisUtils::RelativeName(root, path), true)) return OperationReturnState::Failure;
    // The local file moves only after the server has renamed the archive. A failed move does not
    // change the result, because the rename on the server has already happened.
    if (move) Verify(files::Move(GetWorkName(), path));
    return OperationReturnState::Success;
}

OperationReturnState IisFileActions::SoftDelete(bool deleted, std::string_view message) {
    const bool done = Server().SoftDelete(FileName(), deleted, message);
    // The status is updated after the request and whatever its outcome, so `done` keeps the result
    // until then.
    Owner().UpdateStatus(false);
    return SuccessIf(done);
}

bool IisFileActions::DeleteArchive() {
    return Server().DeleteRcsFile(FileName());
}

bool IisFileActions::RemoveLockFile() {
    return Server().RemoveLockFile(FileName());
}

bool IisFileActions::Annotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns) {
    return Deliver(Server().Annotate(FileName(), revision, columns), outFile);
}

// The unnamed flag is `detailed`; the request is the same for either value.
OperationReturnState IisFileActions::CreateRevisionInfoFile(std::string_view outFile, bool) {
    return SuccessIf(Deliver(Server().GetRevisionInfo(FileName()), outFile));
}

OperationReturnState IisFileActions::RequestStatus(std::string_view) {
    TraceAssertion();
    return OperationReturnState::Failure;
}

}  // namespace orvane
