// Revision tags: what keywords are to a text document. They are a courtesy, so no failure here stops a check-in, and
// none touches the document.

#include <algorithm>
#include <array>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/office/UserFields.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/OfficeTexts.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Zip.h"
#include "platform/office/OfficeFiles.h"

namespace orvane {
namespace {

/// False when the user would rather do without tags.
bool WaitUntilClosed(std::string_view file, const TextEntry& question) {
    // Asks again for as long as the file stays open, so agreeing without closing it brings the
    // question back.
    while (office::IsFileOpen(file))
        if (!Ask(question, file)) return false;
    return true;
}

// Custom properties are written only to packages whose extension ends in x or m: "docx" and "xlsm"
// pass, while "doc" gives false without being touched.
bool SetTagProperties(std::string_view file, const RevisionTags& tags) {
    const std::string extension = ToLower(GetFileExtension(file));
    const bool isXmlPackage = extension.ends_with('x') || extension.ends_with('m');
    return isXmlPackage && office::SetCustomProperties(file, {{std::string(RevisionTagName), tags.revision},
                                                              {std::string(UserTagName), tags.user},
                                                              {std::string(DateTagName), tags.date}});
}

// A user who declines to close the document sees no error, since the write is then not tried.
void MarkWordRevisionKeyword(std::string_view file, const RevisionTags& tags) {
    if (WaitUntilClosed(file, Text::DocumentIsOpen) && !SetTagProperties(file, tags))
        ShowError(Text::WordTagsFailed, file);
}

void MarkExcelRevisionKeyword(std::string_view file, const RevisionTags& tags) {
    if (WaitUntilClosed(file, Text::WorkbookIsOpen) && !SetTagProperties(file, tags))
        ShowError(Text::ExcelTagsFailed, file);
}

// Unlike the two above, this edits the package itself and reports failures to the trace, not to
// the user.
void MarkOODocRevisionKeyword(std::string_view file, const RevisionTags& tags) {
    const TraceFunction trace("RCSFile::MarkOODocRevisionKeyword", file);
    if (!WaitUntilClosed(file, Text::DocumentIsOpen))
        return TraceEvent("File could not be moved.", "may be open by other application.");

    const std::string part = "content.xml";
    auto content = ReadZipEntry(file, part);
    if (!content) return TraceEvent("UnZipping Failed!");
    // The package is written back only if the fields could be set in the text held in memory;
    // otherwise the file stays as it was.
    if (Verify(SetUserFields(*content, tags)) && !WriteZipEntries(file, {{part, std::move(*content)}}))
        TraceEvent("Zipping Failed!");
}

// One row ties extensions to a marking function. The member pointers name the two switches, one in
// the system settings and one in the project options, so that a single test in MarkRevisionKeyword
// serves every row.
struct DocumentKind {
    std::string_view extensions;
    bool SysParam::*integration;
    bool ProjectOptions::*option;
    void (*mark)(std::string_view file, const RevisionTags& tags);
};

constexpr std::array<DocumentKind, 3> DocumentKinds{{
    {"doc docx docm", &SysParam::msWordItgr, &ProjectOptions::expandMsWordKeywords, MarkWordRevisionKeyword},
    {"xls xlw xlsx xlsm xlsb", &SysParam::msExcelItgr, &ProjectOptions::expandMsWordKeywords, MarkExcelRevisionKeyword},
    {"odt sxw", &SysParam::OOoItgr, &ProjectOptions::expandOOWriterKeywords, MarkOODocRevisionKeyword},
}};

// Whole extensions are compared, in lower case: "Plan.DOCX" matches "docx", and "doc" does not
// match inside it. Null means a document without tags.
const DocumentKind* KindOf(std::string_view file) {
    const std::string extension = ToLower(GetFileExtension(file));
    for (const DocumentKind& kind : DocumentKinds)
        if (std::ranges::count(Tokens(kind.extensions), extension) > 0) return &kind;
    return nullptr;
}

}  // namespace

// Must run before the check-in, because an empty `revision` stands for the number that the
// check-in is about to give.
void RCSFile::MarkRevisionKeyword(std::string_view revision) {
    const DocumentKind* kind = KindOf(workFile_);
    // These tests come before the read-only flag is cleared, so that a file which gets no tags
    // keeps its flag.
    if (!kind || RCSSetup::IsExternalUser()) return;
    if (!(RCSSetup::TheSetup().sysParam.*kind->integration) || !(GetPrm().*kind->option)) return;
    // An anchor keeps the content of the revision that it branches from.
    if (IsBranchAnchor(revision) || !files::SetReadOnly(workFile_, false)) return;

    // With a head of 1.4, an empty `revision` becomes the next number, 1.5. A document not yet in
    // the archive takes the project's initial number instead.
    RevisionTags tags{std::string(revision), GetPrm().CurrentUserName(), DisplayDate(Now())};
    if (tags.revision.empty())
        tags.revision =
            status_ == RCSStatus::NotInArchive ? GetProjectData().InitialRevNum() : GetNextRev(ReadHeadRevisionNum());
    // If no number could be worked out, the document is left without new tags.
    if (Verify(!tags.revision.empty())) kind->mark(workFile_, tags);
}

}  // namespace orvane
