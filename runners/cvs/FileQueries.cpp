/*
 * Answers questions about one file from the server's log: the log is fetched, parsed into a
 * `History`, and turned into a reply that goes where the command's words say. A failed command and
 * an unreadable log both end in a `CommandError`. `WriteReport` alone skips the parsing and passes
 * the log on as text with converted line ends.
 */
#include "runners/cvs/FileQueries.h"

#include <optional>

#include "runners/LineEnds.h"
#include "runners/Records.h"
#include "runners/cvs/AddOn.h"
#include "runners/cvs/Commands.h"
#include "runners/cvs/LogReader.h"

namespace orvane::cvs {

using namespace runners;

namespace {

History HistoryIn(const ProcessResult& log) {
    if (!log.Succeeded()) throw StockFailure();
    std::optional<History> history = ReadLog(log.output);
    if (!history) throw CommandError("the server's log could not be read");
    return std::move(*history);
}

/// The first line of "editors" is the name, the user and more, separated by tabs.
std::string FirstEditor(Client& client, const std::string& name) {
    const std::string editors = client.Capture({"editors", {}, {name}});
    const std::vector<std::string_view> fields = Split(editors, '\t');
    return fields.size() > 1 ? std::string(fields[1]) : std::string();
}

}  // namespace

History FetchHistory(Client& client, const std::string& name) {
    return HistoryIn(client.Try({"log", {}, {name}}));
}

// The result refers into `history`, so callers keep that alive while they use it.
const Revision& SelectRevision(const History& history, std::string_view name) {
    const Revision* revision = history.Select(name);
    const std::string number = history.NumberOf(name).value_or("");
    // A new branch such as 1.2.4 has a number but no revision to select, so the revision it starts
    // from, 1.2, is looked up instead.
    if (revision == nullptr && IsLine(number)) revision = history.Find(BranchPoint(number));
    if (revision == nullptr) throw CommandError(Concat("no revision ", name));
    return *revision;
}

void WriteReport(Client& client, const Words& words) {
    const std::string report = client.Capture({"log", {}, {PlainName(WordAt(words, 0))}});
    Destination{WordAt(words, 1)}.Receive(Convert(report, LineEnds::Working));
}

void WriteLog(Client& client, const Words& words) {
    const std::string& output = WordAt(words, 1);
    // Fetched outside the `try`, so that the handler still has the raw output and errors to write
    // down when no history can be made of them.
    const ProcessResult log = client.Try({"log", {}, {PlainName(WordAt(words, 0))}});
    try {
        Checked(files::Write(output, LogReply(HistoryIn(log))), output);
    } catch (const CommandError& error) {
        files::Write(LogAnswerFile, log.output);
        files::Write(LogComplaintFile, Concat(log.errors, error.what(), "\n"));
        throw;
    }
}

void PostStatus(Client& client, const Words& words) {
    const std::string name = PlainName(WordAt(words, 0));
    const History history = FetchHistory(client, name);
    // This is a copy, so the first editor can be entered as its locker without changing `history`.
    // When nobody is editing, the locker becomes empty.
    Revision head = SelectRevision(history, WordAt(words, 2));
    head.locker = FirstEditor(client, name);
    PostReply(WordAt(words, 1), StatusReply(history, head));
}

void PostBranchStatus(Client& client, const Words& words) {
    // The highest place is read first; the plain indexes below rely on there being at least four
    // words.
    const std::optional<std::time_t> seconds = ParseNumber<std::time_t>(WordAt(words, 3));
    if (!seconds) throw CommandError(Concat("invalid time ", words[3]));
    const History history = FetchHistory(client, PlainName(words[0]));
    // A time of zero or less counts as none: 0 is passed on as `nullopt`, 86400 as itself.
    PostReply(words[1], BranchStatusReply(history, words[2], *seconds > 0 ? seconds : std::nullopt));
}

}  // namespace orvane::cvs
