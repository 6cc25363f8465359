// Fetching a revision, and showing it.

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/ViewFileButton.h"

namespace orvane {

// Any file already at the work path counts as success, whatever revision it holds, so local edits
// are never overwritten here.
OperationReturnState RCSFile::EnsureRetrieveHeadRevision() {
    if (files::Exists(workFile_)) return OperationReturnState::Success;
    if (GetPrm().WorkFileMethod == WorkFileHandling::ReadOnlyCopy) return RetrieveHeadRevision();

    // Retrieved as the work file, it would be removed again at once.
    const OperationReturnState result = RetrieveHeadRevision(workFile_);
    // Only after the head copy has been put in place; after a failure what is known of the work
    // file stays as it was.
    if (Succeeded(result)) MarkWorkfileSame();
    return result;
}

// Gets a copy of the head through GetHeadRevision, then hands it to SetWorkFile when there is no
// target, or places it at the target itself. An empty copy name means that there is nothing to
// place, and ends in Failure.
OperationReturnState RCSFile::RetrieveHeadRevision(std::string_view target) {
    const std::string copy = actions_ ? GetHeadRevision() : std::string();
    if (copy.empty()) return OperationReturnState::Failure;
    // With head copies cached, the copy must stay where it is for the next use, so it is copied;
    // otherwise it is moved and leaves no leftover.
    const bool move = !GetPrm().cacheHeadRevision;
    if (target.empty()) return SetWorkFile(copy, move);

    CreateFolderOfFile(target);
    const auto place = move ? files::Move : files::Copy;
    return SuccessIf(place(copy, target, files::Existing::ReplaceReadOnly));
}

OperationReturnState RCSFile::RetrieveRevision(std::string_view revision, std::string_view outFile, bool readOnly,
                                               bool revisionTime, bool unixLineEnds) {
    return CheckOut({.revision = revision,
                     .outFile = outFile,
                     .lock = !readOnly,
                     .timeMode = revisionTime ? TimeMode::ArchiveTime : TimeMode::CurrentTime,
                     .unixLineEnds = unixLineEnds});
}

// An empty `outFile` is filled with a scratch name, which the caller gets back through the
// reference and needs to find the file; a name passed in is kept.
OperationReturnState RCSFile::RetrieveTmpRevision(std::string_view revision, std::string& outFile,
                                                  bool expandKeywords) {
    if (outFile.empty()) outFile = GetScratchName("trt");
    // Without an output file the revision would go to the work file.
    if (outFile.empty()) return OperationReturnState::Failure;
    return DoCheckOut({.revision = revision,
                       .outFile = outFile,
                       .lock = true,
                       .timeMode = TimeMode::ArchiveTime,
                       .expandKeywords = expandKeywords},
                      false);
}

std::optional<std::vector<std::string>> RCSFile::StoredTexts(const std::vector<std::string>& revisions) {
    return actions_ ? actions_->StoredTexts(revisions) : std::nullopt;
}

ViewFileButton RCSFile::GetOpenHandler(std::string_view path) {
    const std::string link = ShadowLinkOf(path);
    // The link stands in only when the path itself is missing and the link exists; with neither on
    // disk the handler is still looked up for the path.
    return RCSSetup::GetOpenHandler(!files::Exists(path) && files::Exists(link) ? link : path);
}

bool RCSFile::OpenEnabled(std::string_view path) {
    return GetOpenHandler(path).AssociationValid();
}

// Yes needs an existing, writable file. A missing or read-only one leads to a question, and
// consent gives AfterCheckOut, so the caller has to check the file out before opening it.
RCSFile::EditAnswer RCSFile::MayEdit(std::string_view path) {
    if (files::IsFile(path) && !files::IsReadOnly(path)) return EditAnswer::Yes;
    return Ask(Text::NoEditableCopy) ? EditAnswer::AfterCheckOut : EditAnswer::No;
}

bool RCSFile::ViewerSupported() {
    if (!IsBinary()) return true;
    const ViewFileButton handler = GetOpenHandler(workFile_);
    return handler.AssociationValid() || handler.UserViewerValid();
}

OperationReturnState RCSFile::ViewHeadRevision() {
    if (status_ == RCSStatus::NotInArchive) return OperationReturnState::Failure;
    OnViewRevision({});
    return OperationReturnState::Success;
}

OperationReturnState RCSFile::ViewRevision(std::string_view revision) {
    // No revision means the work file as it is on disk, with no checkout.
    if (revision.empty()) return SuccessIf(GetOpenHandler(workFile_).DoAction());

    const ExtensionData type = GetExtensionData();
    const std::string copy =
        RevisionCopyName(revision, type.viewerTool == ViewerToolType::UserCommand && !type.viewerLongNamesTag);
    // The handler is chosen by the copy's name and starts only if the checkout succeeded, so a
    // viewer never opens a copy that was not written.
    return SuccessIf(Succeeded(RetrieveRevision(revision, copy)) && GetOpenHandler(copy).DoAction());
}

void RCSFile::RevisionManager() {
    if (!GetProjectData().HasPermission(UserGroup::GroupPermissions::Read)) return;
    // The utility takes these by position: work file, archive, title, then Y when the work file
    // differs and N when it does not.
    RCSSetup::TheSetup().LaunchUtility("RevisionManager",
                                       {workFile_, archive_, TitleName(), WorkfileIsDiff() ? "Y" : "N"});
}

}  // namespace orvane
