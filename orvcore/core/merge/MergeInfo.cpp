/*
 * Works out how a three-way merge would go by running diff3 and turning its exit code into a
 * MergeStatus. The records for a changed work file and for a change to be undone each fetch their
 * own versions and pass them to GetMergeStatus. A comparison that cannot be made ends as Manual,
 * so callers need no separate error path. CvsMergeInfo also remembers what it was computed for, to
 * save repeated runs.
 */
#include "orvcore/core/merge/MergeInfo.h"

#include <map>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/Version.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {

MergeStatus MergeInfo::GetMergeStatus(const ThreeWay& inputs, std::string_view output) {
    if (!inputs.IsComplete()) return MergeStatus::Manual;
    const auto& [base, first, second] = inputs;

    RCSSetup::Arguments arguments{"diff3", "-E"};
    if (!output.empty()) {
        arguments.insert(arguments.end(), {"-am", Concat("-O", output)});
        // The labels must be in the order of the files below. diff3 expects the common ancestor in
        // the middle.
        for (const ThreeWay::Input& input : {first, base, second}) arguments.push_back(Concat("-L", input.label));
    }
    for (const ThreeWay::Input& input : {first, base, second}) arguments.emplace_back(input.path);

    constexpr int Clean = 0;
    constexpr int WithConflicts = 1;
    switch (RCSSetup::CallGnuForStatus(arguments)) {
    case Clean: return MergeStatus::Automatic;
    case WithConflicts: return MergeStatus::Conflict;
    // diff3 reports trouble with other exit codes, and a tool that could not run has no usable
    // answer either.
    default: return MergeStatus::Manual;
    }
}

bool MergeInfo::HasConflictMarks(std::string_view text, std::string_view own) {
    // The line between the two sides is left alone: a line of "=" is common in plain text.
    constexpr std::string_view Opening = "<<<<<<<";
    constexpr std::string_view Closing = ">>>>>>>";
    const auto forEachMark = [&](std::string_view lines, const auto& take) {
        for (std::string_view rest = lines; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            // Without its carriage return, a mark compares equal whichever line ends the two texts
            // use.
            if (line.ends_with('\r')) line.remove_suffix(1);
            for (const std::string_view mark : {Opening, Closing}) {
                // The mark must be the whole line or be followed by a space, so a row of eight "<"
                // is not one.
                if (line.starts_with(mark) && (line.size() == mark.size() || line[mark.size()] == ' ')) take(line);
            }
        }
    };
    std::map<std::string_view, int> owned;
    forEachMark(own, [&](std::string_view line) { ++owned[line]; });
    bool marked = false;
    // Each mark uses up one of the same lines in `own`. If `own` has "<<<<<<< a" once and the text
    // twice, the count goes 1, 0, -1, and the second one is reported. A line that `own` lacks
    // starts at 0 and is reported at once.
    forEachMark(text, [&](std::string_view line) { marked = --owned[line] < 0 || marked; });
    return marked;
}

std::string MergeInfo::MergeStatusStr(MergeStatus status) {
    switch (status) {
    case MergeStatus::NotNeeded: return Format(Text::MergeNotNeeded);
    case MergeStatus::Automatic: return Format(Text::AutoMerge);
    case MergeStatus::Conflict: return Format(Text::MergeConflict);
    case MergeStatus::Manual: return Format(Text::ManualMerge);
    }
    return Format(Text::StatusUnknown);
}

void CvsMergeInfo::Invalidate() {
    workTime = 0;
    Reset();
}

std::string CvsMergeInfo::BaseOf(const RCSFile& file) {
    return file.Status() == RCSStatus::Updated ? file.CheckedOutRevision() : file.BaseRevision();
}

void CvsMergeInfo::Update(RCSFile& file, std::string_view output) {
    const WorkLook look = file.LookAtWorkFile();
    const std::time_t time = look.time;
    const bool current =
        time == workTime && file.workTime_.Proves(time, look.stamp) && headRevision == file.GetHeadRevNum();
    // A current record is no use to a caller who wants the merged text, which is written only by
    // running the merge.
    if (current && output.empty()) return;
    workTime = time;
    headRevision = file.GetHeadRevNum();

    Version base = Version::LikeWorkFile(file, BaseOf(file));
    // A base that could not be had counts as a modification. Otherwise the file would pass for
    // unchanged and be given Automatic; this way it ends as Manual.
    modified = base.Path().empty() || !RCSSetup::FilesAreSame(base.Path(), file.WorkFileName());
    // An unchanged work file holds nothing to join, so diff3 is not needed.
    if (!modified && output.empty()) {
        status = MergeStatus::Automatic;
    } else if (file.IsBinary()) {
        // Nothing is written to `output` in this case.
        status = MergeStatus::Manual;
    } else {
        Version head = Version::Head(file);
        // The record names the head that was really compared.
        headRevision = head.Revision();
        status = GetMergeStatus({.base = {base.Path(), base.Revision()},
                                 .first = {head.Path(), head.Revision()},
                                 .second = {file.WorkFileName(), RCSFile::WorkTitle()}},
                                output);
    }
}

bool CvsMergeInfo::DisplayCustomeMerge(RCSFile& file) {
    const ExtensionData type = file.GetExtensionData();
    if (!type.IsCustomMerge()) return false;
    Version base = Version::LikeWorkFile(file, BaseOf(file));
    Version head = Version::Head(file);
    if (base.Path().empty() || head.Path().empty()) return false;
    return type.DisplayCustomeMerge(base.Release(), head.Release(), file.WorkFileName());
}

void UndoMergeInfo::Init(RCSFile& file, std::string_view undone) {
    revision = undone;
    Version with = Version::Archived(file, revision);
    Version without = Version::Archived(file, GetPrevRev(revision));
    Version head = Version::Archived(file, file.GetHeadRevNum());
    // Going from the revision with the change to the one before it is the change in reverse. To
    // undo 1.3 under a head of 1.6, the base is 1.3, the first file 1.2 and the second 1.6, so the
    // later work is kept.
    status = GetMergeStatus({.base = {with.Path()}, .first = {without.Path()}, .second = {head.Path()}});
}

}  // namespace orvane
