// The shadow folder, where people without Orvane read the head of every trunk file.

#include <algorithm>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/FtpReference.h"
#include "orvcore/core/history/HeadCopy.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/LineEnds.h"
#include "orvcore/util/PathUtils.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

bool IsOnFtpServer(const RefFolderPrm& shadow) {
    return shadow.RefFolderMode != RefFolderPrm::Mode::WindowsFolder;
}

/// Empty when that would be the work file itself.
std::string ReferencePath(const RCSFile& file) {
    const RefFolderPrm& shadow = file.GetPrm().refFolder;
    const std::string& work = file.WorkFileName();
    const std::size_t rootLength = std::min(file.GetProjectData().WorkstationWorkRoot().size(), work.size());
    std::string path =
        JoinPath(IsOnFtpServer(shadow) ? shadow.GetFtpParams().folder : shadow.RefFolder, work.substr(rootLength));
    return IsSamePath(path, work) ? std::string() : path;
}

/// The line ends to which the head is converted; none when it is copied as it is.
std::optional<LineEnds> ConversionFor(RCSFile& file) {
    const ProjectPrm& prm = file.GetPrm();
    if (file.IsBinary() || prm.refFolder.RefFolderUnixMode == prm.unixWorkFiles) return std::nullopt;
    return prm.unixWorkFiles ? LineEnds::CrLf : LineEnds::Lf;
}

/// The target is read-only, and appears whole or not at all.
bool WriteConverted(std::string_view source, std::string_view target, LineEnds ends) {
    std::optional<std::string> text = files::Read(source);
    if (!text) return false;

    // In UTF-16 the bytes of CR and LF are also halves of other characters.
    const bool singleBytes = text->find('\0') == std::string::npos;
    if (singleBytes) text = ends == LineEnds::Lf ? ReplaceAll(*text, "\r", "") : ToCrLf(*text);
    std::optional<StagedFile> staged = StagedFile::For(target);
    return staged && staged->Content().Write(*text) && staged->Commit(true);
}

bool Copy2FsReference(std::string_view source, std::string_view target, bool skipSameTime,
                      std::optional<LineEnds> ends) {
    // The time alone proves nothing: two revisions can be written within one second.
    if (skipSameTime && files::ModifiedTime(source) == files::ModifiedTime(target) && !ends &&
        files::SameContent(source, target)) {
        return true;
    }
    if (!CreateFolderOfFile(target)) return false;
    if (ends) return WriteConverted(source, target, *ends);
    return files::Copy(source, target, files::Existing::ReplaceReadOnly) && files::SetReadOnly(target, true);
}

bool Copy2FtpReference(std::string_view source, const RCSFile& file, std::optional<LineEnds> ends) {
    const Scratch converted(ends ? RCSFile::GetScratchName("ftp", {}) : std::string());
    if (ends && !WriteConverted(source, converted.Path(), *ends)) return false;
    return Installed<FtpReference>().Copy2FtpReference(ends ? converted.Path() : source, file.WorkFileName(),
                                                       file.GetProjectData());
}

}  // namespace

std::string RCSFile::Work2Reference(bool skipSameTime) {
    if (!IsTrunk() || !HasReferenceFolder()) return {};
    const HeadCopy head(*this);
    std::string target = ReferencePath(*this);
    if (!head || target.empty() || head_.state == SoftDeleteState) return {};

    const std::optional<LineEnds> ends = ConversionFor(*this);
    const bool copied = IsOnFtpServer(GetPrm().refFolder) ? Copy2FtpReference(head.Path(), *this, ends)
                                                          : Copy2FsReference(head.Path(), target, skipSameTime, ends);
    return copied ? target : std::string();
}

void RCSFile::RemoveFromReference() {
    RemoveLinkToReference();
    // The copy is the trunk's, where the file lives on.
    if (!IsTrunk() || !HasReferenceFolder()) return;

    if (IsOnFtpServer(GetPrm().refFolder)) {
        Installed<FtpReference>().RemoveFromFtpReference(workFile_, GetProjectData());
    } else {
        ForceDeleteFile(ReferencePath(*this));
    }
}

}  // namespace orvane
