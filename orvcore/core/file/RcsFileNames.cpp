// How the path of an archive follows from that of its work file, and the names under which a file is shown.

#include <algorithm>
#include <array>
#include <optional>

#include "orvcore/core/backend/BackEndFactory.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/SafeFileName.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Maps the path of a work file to that of its archive and back, and builds the names under which
// files and revision copies are shown or stored. Each mapping asks `IsCentral` which layout holds:
// archives in a subfolder beside the work files, or in a repository whose folders are matched
// through the projects. `GetRCSPath` and `GetWorkPath` map only the folder; `GetRCSName` and
// `GetWorkName` build on them and add or cut the archive suffix. The title and copy names are
// derived from the stored paths and change nothing, while `setWorkFileName` and `AdjustNames`
// replace those paths.
constexpr std::string_view ArchiveSubFolder = "\\RCS";

bool IsCentral() {
    return RCSSetup::TheSetup().repLocation == RepLocation::Central;
}

// The count is clamped, since an unsigned size less a larger count would wrap round. Cutting 2
// from "a.c,v" gives "a.c"; cutting 9 gives an empty text.
std::string_view WithoutLast(std::string_view text, std::size_t count) {
    return text.substr(0, text.size() - std::min(count, text.size()));
}

std::string_view WithoutFirst(std::string_view text, std::size_t count) {
    return text.substr(std::min(count, text.size()));
}

std::string_view Last(std::string_view text, std::size_t count) {
    return text.substr(text.size() - std::min(count, text.size()));
}

/// The project that holds the work folder.
ProjectData::WorkRootMatch OwnerOf(std::string_view workFolder) {
    const ProjectData::WorkRootMatch owner = ProjectData::LookupByWorkRoot(workFolder);
    // An Internet project brings in its sub-projects when it is first used, and one of them may be the owner.
    if (!owner.project.prm.IsIisRepository()) return owner;
    owner.project.LoadRemoteSubProjects();
    return ProjectData::LookupByWorkRoot(workFolder);
}

std::string CentralArchiveFolder(std::string_view workFolder) {
    const auto [project, length] = OwnerOf(workFolder);
    // A negative length means that no work root matched, so there is no prefix to cut. Cast to an
    // unsigned count it would be huge, and every such folder would end up at the repository root
    // itself.
    if (length < 0) return project.RepositoryRoot() + ProjectData::AbsoluteToRepository(workFolder);
    // With a matched length of 7, "C:\work\src" keeps "\src", which is appended to the repository
    // root.
    return Concat(project.RepositoryRoot(), WithoutFirst(workFolder, static_cast<std::size_t>(length)));
}

// The reverse of `CentralArchiveFolder`. It is empty where no root matches, which `GetWorkName`
// passes on; a match without a counterpart takes the path through `RepositoryToAbsolute` instead
// of a work root.
std::string CentralWorkFolder(std::string_view archiveFolder) {
    const std::optional<SetupContext::RootMatch> match = SetupContext::Get().GetWorkPath(archiveFolder);
    if (!match) return {};
    const std::string_view rest = WithoutFirst(archiveFolder, match->length);
    return match->counterpart.empty() ? ProjectData::RepositoryToAbsolute(rest) : Concat(match->counterpart, rest);
}

// Needed only where archives have no suffix: there the place of a file is all that marks it as an
// archive, and these files must not be taken for one.
bool IsProjectFile(std::string_view path) {
    constexpr std::array ProjectFiles{".stp", ".cpb", ".mst"};
    return std::ranges::any_of(ProjectFiles, [path](std::string_view ending) { return EndsWithNoCase(path, ending); });
}

}  // namespace

RCSFile::FolderAndFile RCSFile::GetRCSPath(std::string_view work) {
    const auto [folder, name] = SplitPathView(work);
    return {IsCentral() ? CentralArchiveFolder(folder) : Concat(folder, ArchiveSubFolder), std::string(name)};
}

// The name returned still bears the archive suffix. Outside a central repository the last four
// characters of the folder are cut without a look at them, so the path given must be that of an
// archive.
RCSFile::FolderAndFile RCSFile::GetWorkPath(std::string_view archive) {
    const auto [folder, name] = SplitPath(archive);
    return {IsCentral() ? CentralWorkFolder(folder) : std::string(WithoutLast(folder, ArchiveSubFolder.size())), name};
}

std::string RCSFile::GetRCSName(std::string_view work) {
    const auto [folder, name] = GetRCSPath(work);
    return Concat(folder, "\\", name, RCSSetup::TheSetup().sysParam.rcsSuffix);
}

std::string RCSFile::GetWorkName(std::string_view archive) {
    const auto [folder, name] = GetWorkPath(archive);
    // An empty folder is returned as it is, to say that there is no work file; going on would give
    // "\a.c", a path at the root of the drive. With the suffix ",v", "C:\src\RCS\a.c,v" becomes
    // "C:\src\a.c".
    return folder.empty() ? folder : Concat(folder, "\\", WithoutLast(name, RCSSetup::SuffixLength()));
}

// A suffix, where one is set, decides alone, whatever the folder and the case of its letters.
// Without one, each file in an archive folder counts except a project file.
bool RCSFile::IsRCSName(std::string_view path) {
    const std::string& suffix = RCSSetup::TheSetup().sysParam.rcsSuffix;
    if (!suffix.empty()) return EndsWithNoCase(path, suffix);
    return !IsProjectFile(path) && IsInRCSTree(path);
}

// Applies the rule of `IsRCSName` to many files of one folder and looks the folder up just once,
// so it may be asked only about paths in that folder.
RCSFile::RCSNamesIn::RCSNamesIn(std::string_view folder) : suffix_(RCSSetup::TheSetup().sysParam.rcsSuffix) {
    // `IsInRCSTree` drops the last part of its path, so some file name has to stand there; which
    // one does not matter.
    if (suffix_.empty()) inTree_ = IsInRCSTree(JoinPath(folder, "-"));
}

bool RCSFile::RCSNamesIn::operator()(std::string_view path) const {
    if (!suffix_.empty()) return EndsWithNoCase(path, suffix_);
    return inTree_ && !IsProjectFile(path);
}

bool RCSFile::IsInRCSTree(std::string_view path) {
    const std::string_view folder = SplitPathView(path).folder;
    if (!IsCentral()) return EndsWithNoCase(folder, "RCS");
    return SetupContext::Get().HoldsArchives(folder);
}

std::string RCSFile::ORV2RCSName(std::string_view name) {
    return Installed<BackEndFactory>().FtpNameToArchiveName(name);
}

void RCSFile::setWorkFileName(std::string_view work) {
    workFile_ = work;
    // The time noted was that of the file under the former name and proves nothing about this one.
    workTime_.Forget();
}

// Takes over the spelling found elsewhere. Only the case of letters may differ, so the same files
// are still meant and the noted times stay valid; for other names both paths are left alone.
void RCSFile::AdjustNames(std::string_view work, std::string_view archive) {
    if (!adjustNamesCase || !Verify(EqualsNoCase(work, workFile_) && EqualsNoCase(archive, archive_))) return;
    workFile_ = work;
    archive_ = archive;
}

bool RCSFile::IsFileNameValid(bool showError) const {
    // The Windows limit counts the closing null character, so an archive path of 259 characters
    // passes and one of 260 is refused.
    constexpr std::size_t MaxPath = 260;
    if (archive_.size() < MaxPath) return true;
    if (showError) ShowError(Text::FileNameTooLong);
    return false;
}

// Both splits are made at the last separator: "C:\src\a.tar.gz" gives "C:\src", "a.tar" and "gz".
RCSFile::WorkNameParts RCSFile::BreakWorkName() const {
    const auto [folder, name] = SplitAtLastChar(workFile_, '\\');
    const auto [base, extension] = SplitAtLastChar(name, '.');
    return {folder, base, extension};
}

std::string RCSFile::TitleName() const {
    return GetNameOfPath(workFile_);
}

std::string RCSFile::WorkFilePath() const {
    return GetFolderOfPath(workFile_);
}

std::string RCSFile::RcsFilePath() const {
    return GetFolderOfPath(archive_);
}

std::string RCSFile::DisplayName() const {
    constexpr std::size_t Width = 45;
    constexpr std::string_view Ellipsis = "... ";
    // A longer path keeps its end, which tells files apart best: 4 characters of ellipsis and the
    // last 41 make 45. A path of exactly 45 is shortened too.
    return workFile_.size() < Width ? workFile_ : Concat(Ellipsis, Last(workFile_, Width - Ellipsis.size()));
}

std::string RCSFile::RevTitle(std::string_view revision, bool nameFirst) const {
    if (revision.empty()) return Format(Text::ArchiveHead, head_.revision);
    return nameFirst ? Concat(TitleName(), " (", revision, ")") : Concat("Revision ", revision, " of ", TitleName());
}

std::string RCSFile::WorkTitle() {
    return Format(Text::WorkingCopy);
}

// Builds a name of at most eight and three characters, unless the number alone is longer than
// eight. For "my report.html" and revision "1.12" the number is "12", the base "myreport" is cut
// to six, and the result is "myrepo12.tml".
std::string RCSFile::RevShortName(std::string_view revision) const {
    constexpr std::size_t BaseLength = 8;
    constexpr std::size_t ExtensionLength = 3;
    // Without a dot, `find` gives `npos`, and adding one wraps to 0, so a symbolic name is kept
    // whole.
    const std::string_view number = revision.substr(revision.find('.') + 1);
    WorkNameParts parts = BreakWorkName();
    std::erase_if(parts.base, IsSpace);
    parts.base.resize(std::min(parts.base.size(), BaseLength - std::min(BaseLength, number.size())));
    return Concat(parts.base, number, ".", Last(parts.extension, ExtensionLength));
}

std::string RCSFile::RevisionCopyName(std::string_view revision, bool shortName) const {
    // A symbolic name may hold a slash.
    return TempPath + SafeFileName(shortName ? RevShortName(revision) : RevTitle(revision, false));
}

std::string RCSFile::GetRevTempFileName(std::string_view revision) const {
    const ExtensionData type = GetExtensionData();
    return RevisionCopyName(revision, type.diffTool == DiffToolType::UserCommand && !type.diffLongNames);
}

std::string RCSFile::BranchWorkFileName(std::string_view branch) const {
    const std::string folder = GetProjectData().GetBranchLocalWorkDir(branch);
    // Empty also where the work file already lies in the branch's folder, as there is no second
    // place to name then.
    if (folder.empty() || PathStartsWith(workFile_, folder)) return {};
    // The path below the repository root is the same in each branch folder: "R:\rep\src\a.c,v"
    // under "R:\rep" leaves "\src\a.c,v", whose suffix is cut next.
    const std::string_view belowRoot = WithoutFirst(archive_, GetProjectData().RepositoryRoot().size());
    return Concat(folder, WithoutLast(belowRoot, RCSSetup::SuffixLength()));
}

bool RCSFile::FilterFolder(const FilterFolderPrm& filter) const {
    // The closing backslash is kept, so the filter's folder must end in one as well. It also keeps
    // "C:\src\" from matching files in "C:\src2\".
    const std::string_view folder = std::string_view(workFile_).substr(0, workFile_.rfind('\\') + 1);
    return filter.includeSubFolders ? StartsWithNoCase(folder, filter.folder) : EqualsNoCase(folder, filter.folder);
}

}  // namespace orvane
