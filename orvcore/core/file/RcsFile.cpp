/*
 * Binds a document to its project and picks the back-end that talks to that project's repository.
 * The archive's path leads to the project, the project's settings to the kind of back-end, and the
 * work path to the branch. For local RCS the choice can take two steps, since the archive itself
 * may have to be read to tell a text from a binary document. The object remembers the results, and
 * the order in which they are set matters.
 */
#include "orvcore/core/file/RcsFile.h"

#include "orvcore/core/backend/BackEndFactory.h"
#include "orvcore/core/backend/RawRcsFileActions.h"
#include "orvcore/core/binary/BinRcsFileActions.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Seam.h"
#include "platform/Trace.h"

namespace orvane {

RCSFile::RCSFile() : merges_(std::make_unique<MergeRecords>()) {}

RCSFile::RCSFile(std::string_view work, std::string_view archive) : RCSFile() {
    workFile_ = work;
    archive_ = archive.empty() ? GetRCSName(work) : std::string(archive);
    // Finds the project by `archive_`, which must be set by now. A new file has no earlier branch
    // to move the work file from, so it just takes the branch over.
    VerifyProject(true);
}

// A back-end is made for one particular file, so the copy builds its own; `cachedHead_` starts
// empty.
RCSFile::RCSFile(const RCSFile& other) : RcsFileState(other), merges_(std::make_unique<MergeRecords>(*other.merges_)) {
    if (other.actions_) PrjChanged();
}

// Self-assignment returns at once: the steps below would delete the cached head and leave no
// back-end, as `actions_` is reset before `other.actions_` is tested.
RCSFile& RCSFile::operator=(const RCSFile& other) {
    if (this == &other) return *this;
    InvalidateCache();
    RcsFileState::operator=(other);
    *merges_ = *other.merges_;
    actions_.reset();
    if (other.actions_) PrjChanged();
    return *this;
}

RCSFile::~RCSFile() = default;

bool RCSFile::IsValid() const {
    return Verify(!IsNull()) && Verify(validity_.Holds());
}

std::unique_ptr<RCSFile> RCSFile::CreateRCSFile() {
    return std::make_unique<RCSFile>();
}

std::unique_ptr<RCSFile> RCSFile::CreateRCSFile(std::string_view work, std::string_view archive) {
    return std::make_unique<RCSFile>(work, archive);
}

bool RCSFile::Cleanup(bool deleteArchive) {
    InvalidateCache();
    if (!deleteArchive) return true;
    const bool deleted = DeleteRcsFile();
    // Also after a failed deletion, so that the status comes from a fresh look at the files.
    UpdateStatus(false);
    return deleted;
}

ProjectData& RCSFile::GetProjectData() const {
    return project_ ? *project_ : ProjectData::Null();
}

std::string RCSFile::GetProjectName() const {
    return project_ ? project_->ProjectName() : std::string();
}

ProjectPrm& RCSFile::GetPrm() const {
    return GetProjectData().prm;
}

bool RCSFile::IsCvsRepository() const {
    return GetPrm().IsCvsRepository();
}

WorkingMode RCSFile::GetWorkingMode() {
    return GetProjectData().GetWorkingMode(IsBinary());
}

ExtensionData RCSFile::GetExtensionData() const {
    return RCSSetup::TheSetup().getExtensionData(workFile_);
}

// The file type's answer is stored too, so `ChooseLocalBackEnd` must test `binary_` before it
// calls this, or the archive would not be asked.
bool RCSFile::IsBinary() {
    if (!binary_) binary_ = GetExtensionData().isBinary();
    return *binary_;
}

std::string RCSFile::GetTempName(std::string_view prefix) const {
    return GetTempName(prefix, GetFileExtension(workFile_));
}

std::string RCSFile::GetScratchName(std::string_view prefix) const {
    return GetScratchName(prefix, GetFileExtension(workFile_));
}

bool RCSFile::VerifyProject(bool takeOverBranch) {
    ProjectData& owner = SetupContext::Get().GetPrjData(archive_);
    return BindTo(owner.IsNull() ? ProjectData::MasterPrj() : owner, takeOverBranch);
}

bool RCSFile::BindTo(ProjectData& project, bool takeOverBranch) {
    if (&project != project_ || !actions_) {
        project_ = &project;
        // A file that has no back-end yet passes the test above again at the next call, and gets
        // one once the project is available.
        if (project.ProjectUnavilable()) return true;
        PrjChanged();
    }

    // No value means that no branch applies; an empty name is the trunk. If a trunk file's folder
    // now belongs to "rel2", `branch_` becomes "rel2" before `RecalculateStatus` runs.
    const std::optional<std::string> branch = project.GetBranchSymName(workFile_);
    if (!branch) return false;
    if (*branch != branch_) {
        branch_ = *branch;
        if (!takeOverBranch) RecalculateStatus();
    }
    return true;
}

void RCSFile::PrjChanged() {
    actions_.reset();
    BackEndFactory& remote = Installed<BackEndFactory>();
    switch (GetPrm().GetRepositoryImplementation()) {
    case RepositoryImplementation::LocalRcs: ChooseLocalBackEnd(); break;
    case RepositoryImplementation::Cvs: actions_ = remote.MakeCvsActions(*this); break;
    case RepositoryImplementation::SourceSafe: actions_ = remote.MakeSourceSafeActions(*this); break;
    case RepositoryImplementation::Ftp: actions_ = remote.MakeFtpActions(*this); break;
    case RepositoryImplementation::Internet: actions_ = remote.MakeInternetActions(*this); break;
    case RepositoryImplementation::TeamFoundation: break;
    }
    Verify(actions_ != nullptr);
}

void RCSFile::ChooseLocalBackEnd() {
    // Needed even for a document that proves binary, because `LearnKindFromArchive` reads the
    // archive through it.
    actions_ = std::make_unique<RawRcsFileActions>(*this);
    // An archive knows better than the file type whether it is binary, and any back-end can ask it.
    if (!binary_) LearnKindFromArchive();
    if (IsBinary()) actions_ = std::make_unique<BinRcsFileActions>(*this, GetExtensionData().binMode);
}

// Where no branch applies, `value_or("-")` gives a name that is not empty, so that this does not
// pass for the trunk.
void RCSFile::LearnKindFromArchive() {
    // The branch is taken over only once the back-end is chosen: the work folder tells whether it is the trunk.
    const bool firstLook = headReadAt_ == 0 && archiveTime_.Stored() == 0 && branch_.empty() &&
                           GetProjectData().GetBranchSymName(workFile_).value_or("-").empty();
    const std::time_t time = firstLook ? GetArchiveTime() : ArchiveTime::MustBeRead;
    // Must follow `GetArchiveTime`, whose last look it reports.
    const std::optional<std::uint64_t> size = SeenArchiveSize();
    if (time == ArchiveTime::NoArchive || (!firstLook && !files::Exists(archive_))) return;
    const std::optional<HeadInfo> head = ReadHeadRevisionInfo({});
    // The first look at a text archive on the trunk is the status's own, as of the time seen before it.
    if (!head || !firstLook || time <= 0 || IsBinary()) return;
    UpdateHeadInfo(*head);
    // The time was taken before the head was read: a change in between leaves the noted time too
    // old rather than too new.
    archiveTime_.Note(time, size);
}

void RCSFile::FollowBinaryFlag() {
    // Another user may have added the document as the other kind. Each back-end would misread the other's archive.
    const bool servedAsBinary = dynamic_cast<BinRcsFileActions*>(actions_.get()) != nullptr;
    // `IsBinary` has filled `binary_` by now, so the new choice does not read the archive again.
    if (GetPrm().IsRawRcsRepository() && servedAsBinary != IsBinary()) ChooseLocalBackEnd();
}

MergeStatus RCSFile::GetCvsMergeStatus() const {
    return merges_->cvs.status;
}

MergeStatus RCSFile::GetUndoMergeStatus() const {
    return merges_->undo.status;
}

std::string RCSFile::GetUndoMergeBase() const {
    Verify(merges_->undo.IsValid());
    return merges_->undo.revision;
}

}  // namespace orvane
