// The command "ci".

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/DateOption.h"
#include "runners/LineEnds.h"
#include "runners/rcs/Commands.h"
#include "runners/rcs/PartArchive.h"
#include "runners/rcs/StockArchive.h"
#include "runners/rcs/Writer.h"

namespace orvane::rcs {

using namespace runners;

namespace {

constexpr std::string_view FirstRevision = "1.0";

/// The revision or line to check in on. Left to itself the stock program would follow the user's lock, even onto a
/// branch, and begin a new archive with 1.1.
std::string TargetOf(const Arguments& arguments, const History& history) {
    for (const char letter : {'f', 'r', 'l', 'u'}) {
        if (std::string named = arguments.Value(letter).value_or(""); !named.empty()) return named;
    }
    return history.revisions.empty() ? std::string(FirstRevision) : history.DefaultLine();
}

const Revision* PredecessorOf(std::string_view target, const History& history) {
    const std::string number = history.NumberOf(target).value_or("");
    if (IsOnTrunk(number)) return history.Tip("");
    const Revision* const tip = history.Tip(IsLine(number) ? number : Stem(number));
    return tip != nullptr ? tip : history.Find(BranchPoint(number));
}

/// The stock program refuses a date before the predecessor's, which an old file or a slow clock would give.
std::string DateOf(const std::optional<std::string>& option, std::time_t fileTime, const Revision* predecessor) {
    if (option && !option->empty()) return TranslateDate(*option);
    return StockDate(std::max(option ? fileTime : Now(), predecessor != nullptr ? predecessor->date : 0));
}

/// Gives the work file what the check-in made of its copy: expanded keywords, a mode and perhaps the revision's time.
/// A work file whose text went into the archive as it was keeps its bytes, and with them its line ends, as it would
/// with the stock program. Without a copy the text went in as it was.
void UpdateWorkFile(const Destination& work, const files::Info& before, const std::string& copy, bool binary) {
    const files::Info now = *Checked(files::Examine(work.path), work.path);
    if (now.modified != before.modified || now.size != before.size) throw CommandError("edited during its check-in");

    if (!binary && !copy.empty() && !ConvertsTo(work.path, copy, LineEnds::Stored)) {
        return work.ReceiveFile(copy, LineEnds::Working);
    }
    if (work.modified) Checked(files::SetModifiedTime(work.path, *work.modified), work.path);
    if (now.readOnly != work.readOnly) Checked(files::SetReadOnly(work.path, *work.readOnly), work.path);
}

/// What the writer is asked to do, once the options that the runner answers itself are taken out of `arguments`. The
/// text is still to be given.
CheckInPlan PlanOf(Arguments& arguments, const Call& call, const FilePair& paths, const std::string& target,
                   const History& history, std::time_t fileTime) {
    CheckInPlan plan{.archive = paths.archive, .suffix = call.suffix, .work = paths.work, .user = call.user};
    plan.target = target;
    plan.force = arguments.Take('f').has_value();
    plan.keepLock = arguments.Take('l').has_value();
    arguments.Take('r');
    arguments.Take('u');
    plan.date = DateOf(arguments.Take('d'), fileTime, PredecessorOf(target, history));
    plan.options = arguments.options;
    return plan;
}

/// The revision's bytes as they are stored.
std::string StoredText(const std::string& work, const History& history) {
    std::string text = *Checked(files::Read(work), work);
    return history.IsBinary() ? text : Convert(text, LineEnds::Stored);
}

}  // namespace

void CheckIn(const Call& call) {
    Arguments arguments(call);
    const FilePair paths(arguments.files, call.suffix);
    StockArchive archive(paths.archive, call);
    const files::Info before = *Checked(files::Examine(paths.work), paths.work);
    History history = archive.ReadHistory();
    const std::string target = TargetOf(arguments, history);
    if (archive.IsPartArchive()) history = PreparePart(archive, call, target);

    CheckInPlan plan = PlanOf(arguments, call, paths, target, history, before.modified);
    std::vector<std::string> options = arguments.options;
    options.insert(options.end(), {(plan.keepLock ? "-l" : "-u") + target, "-d" + plan.date});
    if (plan.force) options.emplace_back("-f");

    // Our own writer needs no copy. The text it is given is small enough to hold in memory.
    std::optional<std::time_t> stored;
    if (!archive.IsPartArchive() && before.size <= LargestText) {
        plan.text = StoredText(paths.work, history);
        stored = CheckInWithoutStock(plan);
    }
    const std::string copy = stored ? std::string() : archive.WorkCopy();
    if (!stored) {
        CopyConverted(paths.work, copy, history.IsBinary() ? LineEnds::Unchanged : LineEnds::Stored);
        if (archive.IsPartArchive()) return CheckInPart(archive, call, target, history, options);
        archive.Change("ci", options);
    }

    // The revision is stored, and the caller has to learn that whatever becomes of the work file.
    try {
        Destination work{paths.work, !plan.keepLock};
        if (arguments.Has('M')) work.modified = stored ? *stored : files::ModifiedTime(copy);
        UpdateWorkFile(work, before, copy, history.IsBinary());
    } catch (const CommandError& error) {
        TraceAssertion(error.what());
    }
}

void StageCheckIn(const Call& call) {
    NewArchives* const batch = NewArchives::Open();
    if (batch == nullptr) return;
    Arguments arguments(call);
    const FilePair paths(arguments.files, call.suffix);
    const StockArchive archive(paths.archive, call);
    if (archive.IsPartArchive() || files::Exists(paths.archive)) return;
    const std::optional<files::Info> before = files::Examine(paths.work);
    if (!before || before->size > LargestText) return;

    const History none;
    CheckInPlan plan = PlanOf(arguments, call, paths, TargetOf(arguments, none), none, before->modified);
    plan.text = StoredText(paths.work, none);
    batch->Stage(plan);
}

}  // namespace orvane::rcs
