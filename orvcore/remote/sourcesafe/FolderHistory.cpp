/*
 * Keeps one file's history as XML: Read parses and checks it, Write puts the whole of it back, and
 * the other methods answer from the entries in memory. A label entry has number 0 and belongs to
 * the version stored before it, which is why Read accepts no label ahead of the first version.
 */
#include "orvcore/remote/sourcesafe/FolderHistory.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "platform/Dates.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

namespace orvane {
namespace {

constexpr int HighestNumber = 999'999'999;

[[noreturn]] void Fail(std::string_view problem, std::string_view folder) {
    throw AutomationError(Concat(problem, DisplayPath(JoinPath(folder, FolderHistory::FileName))));
}

}  // namespace

FolderHistory FolderHistory::Read(std::string_view folder) {
    const XmlResult file = ReadXmlFile(JoinPath(folder, FileName));
    if (!file.root) Fail("Cannot read ", folder);

    FolderHistory history{.entries = {}, .checkedOutBy = file.root->Attribute("checkedOutBy")};
    int newest = 0;
    for (const XmlElement& element : file.root->Children()) {
        VssVersion entry{.number = LabelOnly,
                         .user = element.Attribute("user"),
                         .date = DateStrToCtime(element.Attribute("date")),
                         .label = element.Attribute("label"),
                         .comment = element.Text()};
        if (element.Name() == "Version") {
            // Text that is not a number becomes 0 and fails the test below, since newest starts at
            // 0. Numbers must rise but may skip: 1, 2, 5 passes, while 1, 2, 2 does not.
            entry.number = ParseNumber(element.Attribute("number")).value_or(0);
            if (entry.number <= newest || entry.number > HighestNumber) Fail("A version is out of order in ", folder);
            if (entry.date <= 0) Fail("A version has no date in ", folder);
            newest = entry.number;
        } else if (element.Name() != "Label" || newest == 0) {
            Fail("An entry is out of place in ", folder);
        }
        history.entries.push_back(std::move(entry));
    }
    return history;
}

void FolderHistory::Write(std::string_view folder) const {
    XmlElement root("XML");
    if (!checkedOutBy.empty()) root.SetAttribute("checkedOutBy", checkedOutBy);
    for (const VssVersion& entry : entries) {
        XmlElement& element = root.AddText(entry.number == LabelOnly ? "Label" : "Version", entry.comment);
        if (entry.number != LabelOnly) element.SetAttribute("number", entry.number);
        element.SetAttribute("user", entry.user);
        element.SetAttribute("date", FormatTime(entry.date, "%Y-%m-%d %H:%M:%S", Zone::Utc));
        if (!entry.label.empty()) element.SetAttribute("label", entry.label);
    }
    if (!WriteXmlFile(JoinPath(folder, FileName), root)) Fail("Cannot write ", folder);
}

int FolderHistory::NewestNumber() const {
    // Taking the last entry would not do, as it may be a label with number 0.
    return entries.empty() ? 0 : std::ranges::max_element(entries, {}, &VssVersion::number)->number;
}

const VssVersion* FolderHistory::Find(int number) const {
    const auto found = std::ranges::find(entries, number, &VssVersion::number);
    // Label entries share the number 0, so it never counts as found. The pointer leads into
    // entries and is valid only while they stay unchanged.
    return number == LabelOnly || found == entries.end() ? nullptr : &*found;
}

std::vector<VssVersion> FolderHistory::NewestFirst() const {
    std::vector<VssVersion> versions(entries.rbegin(), entries.rend());
    // A label takes the number of the entry above it. Stored as 1, label, 2, label, the list comes
    // out as 3, 2, 2, 1: the first label gets newest + 1, the other repeats 2.
    int newer = NewestNumber() + 1;
    for (VssVersion& version : versions) {
        if (version.number == LabelOnly) version.number = newer;
        newer = version.number;
    }
    return versions;
}

}  // namespace orvane
