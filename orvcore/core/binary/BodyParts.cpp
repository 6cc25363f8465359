/*
 * Keeps selected XML parts of zip packages in RCS archives, one archive per part, and fetches them
 * back by revision number. A check-in copies the current archive to its staged place, prunes the
 * copy and adds the new revision there, so the current archive itself is not written to. The XML
 * goes through `SplitXmlTags` before it is stored and through `JoinXmlLines` after it is fetched,
 * because RCS computes its deltas line by line. A scratch file carries the split form between
 * those steps and the RCS command.
 */
#include "orvcore/core/binary/BodyParts.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "orvcore/core/binary/RevisionStore.h"
#include "orvcore/core/binary/XmlLines.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view TextArchiveSuffix = ",x";

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> candidates) {
    return std::ranges::any_of(candidates, [&](std::string_view candidate) { return EqualsNoCase(text, candidate); });
}

bool RunOnTextArchive(const RCSSetup::Arguments& arguments) {
    return Succeeded(RCSSetup::CallGnu(arguments, true, TextArchiveSuffix));
}

/// Removes the revisions that the document does not have: they would stand in the way of those that it gets.
bool RemoveLeftovers(const std::string& textArchive, const runners::History& document) {
    const auto history = ReadHistory(textArchive);
    if (!history) return false;
    std::vector<std::string> leftovers;
    for (const runners::Revision& revision : history->revisions)
        if (!document.Find(revision.number)) leftovers.push_back(revision.number);

    // Newest first, so that no branch still grows from the one that goes.
    std::sort(leftovers.rbegin(), leftovers.rend(), runners::IsOlder);
    // The first failure ends the loop and fails the check-in. With 1.4 and 1.5 left over, 1.5 is
    // removed first, then 1.4.
    return std::ranges::all_of(leftovers, [&](const std::string& number) {
        return RunOnTextArchive({"rcs", "-q", "-o" + number, textArchive});
    });
}

}  // namespace

bool IsSpecialXmlBodyFile(std::string_view part, std::string_view extension) {
    // A descriptor has a line for each body part, so it could not name one with a line break.
    if (part.ends_with('\\') || part.find_first_of("\r\n") != part.npos) return false;
    if (IsOneOf(extension, {"docx", "docm", "dotx", "dotm"})) return EqualsNoCase(part, "word\\document.xml");
    // The prefix takes in whatever lies below that folder: `xl\worksheets\_rels\sheet1.xml.rels`
    // as well as `xl\worksheets\sheet1.xml`.
    if (IsOneOf(extension, {"xlsx", "xlsm", "xltx", "xltm", "xlam"})) return StartsWithNoCase(part, "xl\\worksheets\\");
    // Here the whole path must match, so `Object 1\content.xml` does not count while `content.xml`
    // does.
    return IsOneOf(part, {"content.xml", "settings.xml", "styles.xml", "meta.xml"}) &&
           IsOneOf(extension, {"odt", "ott", "oth", "odm", "odg", "otg", "odp", "otp", "ods", "ots", "odc", "odf",
                               "odb", "odi", "sxw", "stw", "sxc", "stc", "sxd", "std", "sxi", "sti", "sxg", "sxm"});
}

bool CheckInBodyPart(const RevisionStore& store, const Descriptor::Part& part, std::string_view file) {
    const std::string name = Concat(part.path, TextArchiveSuffix);
    const std::string current = store.Folder().Locate(name);
    const std::string staged = store.Folder().Staged(name);
    if (!CreateFolderOfFile(staged)) return false;
    if (files::Exists(current)) {
        if (!files::Copy(current, staged) || !RemoveLeftovers(staged, store.History())) return false;
    } else if (files::LastError() != files::Error::NotFound) {
        // Only a missing archive means that the part is new. After any other error, going on would
        // start an empty archive in place of a history that merely could not be reached.
        return false;
    }

    const Scratch lines = Scratch::NewFile("xml");
    // Without `-f`, `ci` would not deposit a text equal to the preceding one, and the descriptor
    // would name a revision that the archive lacks. `-m-` and `-t-` supply the log message and the
    // description, for which `ci` might otherwise ask.
    return SplitXmlTags(file, lines.Path()) &&
           RunOnTextArchive({"ci", "-q", "-u", "-m-", "-f" + part.revision, "-zLT", "-t-", lines.Path(), staged});
}

bool CheckOutBodyPart(const RevisionStore& store, const Descriptor::Part& part, std::string_view file) {
    // Both values come from a descriptor and end up in a file path and a command argument, so they
    // are checked before either is built.
    if (!Verify(StaysInsideFolder(part.path) && runners::IsNumber(part.revision))) return false;
    const std::string textArchive = store.Folder().Locate(Concat(part.path, TextArchiveSuffix));
    if (!files::Exists(textArchive)) {
        TraceEvent("file not found", textArchive);
        return false;
    }
    const Scratch lines = Scratch::NewFile("xml");
    if (!lines || !RunOnTextArchive({"co", "-q", "-r" + part.revision, lines.Path(), textArchive})) {
        TraceEvent("Check-out failed", textArchive);
        return false;
    }
    return CreateFolderOfFile(file) && JoinXmlLines(lines.Path(), file);
}

}  // namespace orvane
