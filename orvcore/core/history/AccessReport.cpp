// What the current user can read and write in a repository, found out by trying.

#include <fmt/format.h>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/Page.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/HistoryTexts.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/ReplySlot.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

/// RCS changes an archive by putting a new file in its place.
bool RcsDirIsWritable(std::string_view folder) {
    // Tries just that, by creating a scratch file in the folder; the temporary object is gone
    // again by the end of the statement.
    return static_cast<bool>(Scratch::NewFile("access", ".tmp", folder));
}

// An archive is tried through the status command itself, as a user would read it. The slot has to
// exist before the call, which is given its name, but only the result code counts here.
bool CanRead(const std::string& path) {
    if (!RCSFile::IsRCSName(path)) return File::Open(path).has_value();
    const ReplySlot slot(StatusMailslotName(path));
    return Succeeded(RCSSetup::CallGnu({"status", path, slot.Name(), ""}));
}

// The read-only attribute is taken off for the trial and put back whether or not the file opened.
// Where it cannot be taken off, the file counts as not writable.
bool CanWrite(const std::string& path, bool readOnly) {
    if (readOnly && !files::SetReadOnly(path, false)) return false;
    const bool opened = File::Open(path, File::Mode::Update).has_value();
    if (readOnly) files::SetReadOnly(path, true);
    return opened;
}

std::string Row(std::string_view path, bool read, bool write) {
    return fmt::format("<TR><TD >{}</TD><TD align=center>{}</TD><TD align=center>{}</TD></TR>",
                       EscapeMarkup(DisplayPath(path)), read ? '+' : '-', write ? '+' : '-');
}

// Calls itself for each subfolder, so the rows come out depth first. A linked folder gets its own
// row but is not entered.
void AddFolder(std::string& page, std::string_view folder, bool withContent) {
    page += Row(folder, true, RcsDirIsWritable(folder));
    if (!withContent) return;
    for (const files::Entry& entry : files::Find(folder, "*.*")) {
        const std::string path = JoinPath(folder, entry.name);
        if (entry.isFolder) {
            AddFolder(page, path, !entry.isLink);  // A link may lead back to where it is.
        } else {
            page += Row(path, CanRead(path), CanWrite(path, entry.readOnly));
        }
    }
}

}  // namespace

bool RCSFile::CreateDirPermitionsReport(std::string_view folder, std::string_view report, std::string_view name) {
    // Opened before the walk, so a report that cannot be created fails at once instead of after
    // trying a whole tree.
    std::optional<File> output = File::Open(report, File::Mode::Create);
    if (!output) return false;

    std::string page =
        fmt::format("<HTML><h2>{}</h2><TABLE border=1><tr><td>File/Folder</td><td>Read</td><td>Write</td></tr>",
                    EscapeMarkup(Format(Text::AccessReportTitle, name)));
    AddFolder(page, folder, true);
    // The page is gathered in memory and written in one go; a failure to close counts as a failed
    // report too.
    return output->Write(WithEncodingMark(page + "</TABLE></HTML>")) && output->Close();
}

}  // namespace orvane
