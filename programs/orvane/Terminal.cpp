#include "programs/orvane/Terminal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <termios.h>
#include <unistd.h>

#include "orvcore/setup/SysParam.h"
#include "orvcore/util/text/BinaryTexts.h"
#include "orvcore/util/text/CvsTexts.h"
#include "orvcore/util/text/FileTexts.h"
#include "orvcore/util/text/FtpTexts.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/net/Unreachable.h"
#include "programs/orvane/Interruption.h"

namespace orvane::cli {
namespace {

bool progressOnScreen = false;

void WriteError(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void EraseProgress() {
    if (std::exchange(progressOnScreen, false)) WriteError("\r\x1b[K");
}

/// One line that rewrites itself. Work that is done quickly never shows it.
class ProgressLine : public ProgressDisplay {
public:
    ~ProgressLine() override { EraseProgress(); }

    bool Update(std::string_view text, std::uint64_t done, std::uint64_t total) override {
        const auto now = std::chrono::steady_clock::now();
        if (now - shown_ < Interval) return true;
        shown_ = now;
        EraseProgress();
        // While the total is not known, how far it has come.
        WriteError(total != 0  ? fmt::format("{} {}/{}", text, done, total)
                   : done != 0 ? fmt::format("{} {}", text, done)
                               : std::string(text));
        progressOnScreen = true;
        return true;
    }

private:
    static constexpr std::chrono::milliseconds Interval{200};
    std::chrono::steady_clock::time_point shown_ = std::chrono::steady_clock::now();
};

/// The library's words for a server that it could not reach, at each attempt: the host says it once, and better.
bool TellsOfUnreachableServer(const Message& message) {
    constexpr std::array Ids{
        Text::ConnectionToServerFailed.id, Text::CannotAccessFtp.id,          Text::TemporarilyInaccessible.id,
        Text::CvsVersionUnknown.id,        Text::RemoteProjectUnreachable.id, Text::CvsCallFailed.id,
        Text::CvsConnectionFailed.id,      Text::CvsCheckOutFailed.id,        Text::RetryLogin.id};
    return std::ranges::find(Ids, message.id) != Ids.end();
}

std::map<int, bool> quietAnswers;

/// Why an archive could not be had, from a question that nobody was there to answer.
std::string unsaidRefusal;

/// The words of a question that offers to wait for an archive that another writer holds, which say whose it is, until
/// the question itself; empty for any other message.
std::string RefusalIn(const Message& message) {
    // Why a revision was not checked out, which the failure of the document then says.
    if (!message.isQuestion && message.id == Text::DamagedRevision.id && message.inserts.size() == 2)
        return message.inserts[1];
    if (!message.isQuestion || message.id != Text::ArchiveInUseBy.id) return {};
    const std::size_t question = message.text.rfind("\n\n");
    return question == std::string::npos ? std::string()
                                         : std::string(TrimRight(message.text.substr(0, question), "."));
}

/// Of the library's words for a revision that found no room on a disk, those that say which disk and what to do: the
/// reason of the failure that follows, said with it, where the document is named already. Empty for any other message.
std::string NoRoomIn(const Message& message) {
    if (message.isQuestion || (message.id != Text::NoRoomToCheckOut.id && message.id != Text::NoRoomToStore.id)) {
        return {};
    }
    constexpr std::string_view Full = "' is full. ";
    const std::string_view text = TrimRight(message.text, ".");
    const std::size_t disk = text.find("the disk that holds '");
    const std::size_t full = text.rfind(Full);
    if (disk == std::string_view::npos || full == std::string_view::npos || full < disk) return {};
    std::string todo(text.substr(full + Full.size()));
    if (!todo.empty()) todo[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(todo[0])));
    return Concat(text.substr(disk, full + 1 + std::string_view(" is full").size() - disk), "; ", todo);
}

}  // namespace

QuietAnswer::QuietAnswer(const TextEntry& entry, bool yes) : id_(entry.id) {
    quietAnswers[id_] = yes;
}

QuietAnswer::~QuietAnswer() {
    quietAnswers.erase(id_);
}

bool SayUnreachable() {
    static std::optional<std::string> said;
    const std::optional<net::Unreachable> gone = net::LastUnreachable();
    if (!gone) return false;
    std::string line = Concat(gone->where, " cannot be reached: ", gone->why);
    if (gone->silentSeconds != 0) {
        line += Concat(" in ", std::to_string(gone->silentSeconds), " seconds, so it was given up; to wait longer, ",
                       "set <orvaneSrvTo value=\"SECONDS\" /> in ", DisplayPath(SysParam::GetFileName(true)),
                       " (see 'orvane init --help')");
    }
    if (said != line) Fail(line);
    said = line;
    return true;
}

void Print(std::string_view line) {
    Print({line});
}

void Print(std::initializer_list<std::string_view> pieces) {
    if (progressOnScreen && isatty(STDOUT_FILENO)) EraseProgress();
    // Made up in one buffer that is used again, and written whole: no other thread's output then splits it.
    thread_local std::string line;
    line.clear();
    for (const std::string_view piece : pieces) line += piece;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void Write(std::string_view bytes) {
    if (progressOnScreen && isatty(STDOUT_FILENO)) EraseProgress();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

bool Fail(std::string_view message) {
    EraseProgress();
    WriteError(Concat("orvane: ", message, "\n"));
    return false;
}

std::string TakeUnsaidRefusal() {
    return std::exchange(unsaidRefusal, {});
}

void SayUnsaidRefusal() {
    if (!unsaidRefusal.empty()) Fail(TakeUnsaidRefusal());
}

bool FlushOutput() {
    return (std::fflush(stdout) == 0 && !std::ferror(stdout)) ||
           (!Interruption::Requested() && Fail("cannot write to standard output"));
}

bool OnTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

std::optional<std::string> ReadLine() {
    const Interruption::Asking asking;
    std::string line;
    while (!Interruption::Requested()) {
        char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR && !Interruption::Requested()) continue;
        if (got <= 0) return line.empty() || Interruption::Requested() ? std::nullopt : std::optional(line);
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

std::optional<std::string> Prompt(std::string_view question) {
    EraseProgress();
    WriteError(question);
    std::optional<std::string> answer = ReadLine();
    if (!answer && Interruption::Requested()) WriteError("\n");
    return answer;
}

std::optional<std::string> PromptWithoutEcho(std::string_view question) {
    termios usual{};
    if (tcgetattr(STDIN_FILENO, &usual) != 0) return std::nullopt;
    termios silent = usual;
    silent.c_lflag = (silent.c_lflag & ~tcflag_t{ECHO}) | ECHONL;
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::optional<std::string> answer = Prompt(question);
    tcsetattr(STDIN_FILENO, TCSANOW, &usual);
    return answer;
}

Message::Reply Terminal::Present(const Message& message) {
    if (TellsOfUnreachableServer(message) && SayUnreachable()) return {.yes = message.safeAnswer};
    if (const auto quiet = quietAnswers.find(message.id); message.isQuestion && quiet != quietAnswers.end()) {
        return {.yes = quiet->second};
    }
    if (std::string noRoom = NoRoomIn(message); !noRoom.empty()) {
        SayUnsaidRefusal();
        unsaidRefusal = std::move(noRoom);
        return {};
    }
    if (!message.isQuestion && !shown_.insert(message.text).second) return {};
    if (!message.isQuestion || !isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) {
        // The refusal is the reason of the failure that follows, and is said with it.
        if (std::string refusal = RefusalIn(message); !refusal.empty() && !message.safeAnswer) {
            SayUnsaidRefusal();
            unsaidRefusal = std::move(refusal);
            return {.yes = false};
        }
        Fail(message.isQuestion ? Concat(message.text, message.safeAnswer ? " Yes." : " No.") : message.text);
        return {.yes = message.safeAnswer};
    }
    // An answer that never comes, or Ctrl-C, is the one that loses nothing.
    const std::string answer = Prompt(Concat(message.text, message.safeAnswer ? " [Y/n] " : " [y/N] ")).value_or("");
    return {.yes = Trim(answer).empty() ? message.safeAnswer : StartsWithNoCase(Trim(answer), "y")};
}

std::unique_ptr<ProgressDisplay> Terminal::BeginProgress(std::string_view /*title*/) {
    return isatty(STDERR_FILENO) ? std::make_unique<ProgressLine>() : nullptr;
}

}  // namespace orvane::cli
