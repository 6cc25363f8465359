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

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/SysParam.h"
#include "orvcore/util/text/BinaryTexts.h"
#include "orvcore/util/text/CvsTexts.h"
#include "orvcore/util/text/FileTexts.h"
#include "orvcore/util/text/FtpTexts.h"
#include "orvcore/util/text/MailTexts.h"
#include "orvcore/util/text/OfficeTexts.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/net/Unreachable.h"
#include "programs/orvane/Interruption.h"
#include "programs/orvane/RemoteRepository.h"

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

/// The library's words for an archive that cvs could not read while it listed or read a folder or a file: the host
/// names the archive itself, with cvs's reason, where a document needs it.
bool TellsOfUnreadableArchive(const Message& message) {
    constexpr std::array Readers{"[log aborted]: ", "[ls aborted]: ", "[rlog aborted]: ", "[status aborted]: "};
    return message.id == Text::CvsCallFailed.id &&
           (Contains(message.text, " in RCS file ") || Contains(message.text, " to RCS archive ")) &&
           std::ranges::any_of(Readers, [&](std::string_view reader) { return Contains(message.text, reader); });
}

std::map<int, Taken::Take> takers;

/// Why an archive could not be had, from a question that nobody was there to answer.
std::string unsaidRefusal;

/// Why a revision was not checked out, which the failure of the document then says; empty for any other message.
std::string DamageIn(const Message& message) {
    if (message.isQuestion || message.id != Text::DamagedRevision.id || message.inserts.size() != 2) return {};
    return message.inserts[1];
}

/// The server and user of the last login that was tried.
std::pair<std::string, std::string> lastLogin;

/// How the command line says a question of the library that nobody is there to answer: in words of its own, with the
/// question's inserts in "%1" and on, and without the question, whose answer is the one that loses nothing.
struct PlainQuestion {
    int id;
    std::string_view words;
    /// The words are why the failure that follows came, and are said with it; otherwise they are a line of their own.
    bool isReason = false;
};

constexpr std::array PlainQuestions{
    PlainQuestion{Text::ArchiveInUse.id, "%1 is in use", true},
    PlainQuestion{Text::ArchiveInUseBy.id, "%1 is in use%2", true},
    PlainQuestion{Text::CannotCreateLockFile.id,
                  "no lock file can be made for %1; check that you may write to the folder that holds it", true},
    PlainQuestion{Text::TemporarilyInaccessible.id, "%1 cannot be had from the server now", true},
    PlainQuestion{Text::ContinueWithoutFolder.id,
                  "the folder %1 cannot be made; check that you may write where it goes"},
    PlainQuestion{Text::SlowCvsLogin.id,
                  "logging in to %1 took %2 seconds, and every command may take as long; check the network "
                  "connection and how the server's name is looked up"},
    PlainQuestion{Text::OfferReadOnlyCvs.id,
                  "you may read the CVS repository %1 but not write to it, so the project cannot be kept there; ask "
                  "its administrator for write access (on a terminal, orvane offers to join it read-only)"},
    PlainQuestion{Text::WorkPathConflict.id,
                  "the project %1 keeps its work files in %2, but %3 is needed; change the project's settings "
                  "(vhprop), or remove the project and make it again"},
    PlainQuestion{Text::SwitchChildBranch.id,
                  "the project %1 below this one stays on the branch %2, while %3 is on the branch %4; switch it with "
                  "'orvane switch' in its folder"},
    PlainQuestion{Text::DocumentIsOpen.id,
                  "the revision tags of %1 were not written, because another program has it open"},
    PlainQuestion{Text::WorkbookIsOpen.id,
                  "the revision tags of %1 were not written, because another program has it open"},
    PlainQuestion{Text::KeepMailQueued.id,
                  "an e-mail notification could not be sent, after several attempts (%1); it stays in the mail queue "
                  "and is sent later"},
    PlainQuestion{Text::OfferMailLog.id, "the test mail's dialogue with the server is in %1"},
    PlainQuestion{Text::CreateCvsModule.id, "the CVS repository has no module %1"},
};

/// `words` with "%1" to "%9" filled from `inserts`, in one pass; a place without an insert stays as it is.
std::string Filled(std::string_view words, const std::vector<std::string>& inserts) {
    std::string filled;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const char next = at + 1 < words.size() ? words[at + 1] : '\0';
        const std::size_t place = next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : inserts.size();
        if (words[at] == '%' && place < inserts.size()) {
            filled += inserts[place];
            ++at;
        } else {
            filled += words[at];
        }
    }
    return filled;
}

/// The path of the CVS root of the last login that was tried, as typed.
std::string lastRoot;

/// A refused login, in words that say so and what to do.
std::string RefusedLogin(const Message& message) {
    std::string why(Trim(message.inserts.empty() ? std::string_view() : message.inserts.front()));
    if (why.starts_with("CVS Error: ")) why.erase(0, std::string_view("CVS Error: ").size());
    // The messages that cvs points to went to its own terminal, if anywhere.
    constexpr std::string_view Pointer = " (consult above messages if any)";
    if (why.ends_with(Pointer)) why.erase(why.size() - Pointer.size());
    const auto& [host, user] = lastLogin;
    const std::string who =
        host.empty() ? std::string("cannot log in") : Concat("cannot log in to ", host, " as ", user);
    if (why.ends_with("end of file from server") && !lastRoot.empty()) {
        return Concat(who, ": the server closed the connection without an answer, as a CVS server does when it does ",
                      "not serve the repository that it is asked for, here ", lastRoot,
                      lastRoot.starts_with("//") ? " (which begins with two slashes)" : "",
                      "; check the path after the port");
    }
    if (!Contains(why, "authorization failed")) return Concat(who, ": ", why);
    return Concat(who, ": the server refused that user name and password (", why,
                  "); give the right password with --password-stdin, or run orvane on a terminal to be asked for it");
}

/// A server that refused the login of a project's user, once said, as the reason why it cannot be used.
std::string refusedLogin;

/// The `init` that gives a new password for the one FTP project of this workstation that logs in to `host` as `user`,
/// run in its work folder; nothing where there is not just one.
std::optional<std::string> InitThatRenews(std::string_view host, std::string_view user) {
    std::optional<std::string> init;
    for (const std::string& name : ProjectData::GetProjectNames()) {
        const ProjectData& project = ProjectData::GetProject(name, false, false);
        if (project.IsNull() || !project.prm.IsFtpRepository() || project.prm.remote.User != user ||
            CompareNoCase(project.prm.remote.Host, host) != 0) {
            continue;
        }
        if (init) return std::nullopt;
        init = Concat("orvane init --repository ", RepositoryAddress(project.prm), " --project ", name,
                      " --password-stdin ", DisplayPath(project.WorkstationWorkRoot()));
    }
    return init;
}

/// The library's words for an FTP server that refused a login, which name neither: the server and the user come with
/// them. A password typed just now is the one to check; otherwise the one saved with the project.
std::string RefusedFtpLogin(const Message& message) {
    const std::string& host = message.inserts[0];
    const std::string& user = message.inserts[1];
    const std::string refused = Concat("the FTP server ", host, " refused the login of ", user);
    if (lastLogin == std::pair(host, user)) {
        return Concat(refused, " with that password; check the user name and the password, and try again");
    }
    const std::string sheet = "on the General page of the project's properties (vhprop)";
    const std::optional<std::string> init = InitThatRenews(host, user);
    if (!init) return Concat(refused, " with the password saved for the project; give the right one ", sheet);
    return Concat(refused, " with the password saved for the project; give the right one to '", *init, "', or ", sheet);
}

/// The statement of a question that has no words of the command line's own: the question itself goes.
std::string StatementOf(std::string_view text) {
    text = TrimRight(text);
    const std::size_t asked = text.rfind('?');
    if (asked != std::string_view::npos && Trim(text.substr(asked + 1)).empty()) {
        const std::size_t paragraph = text.rfind("\n\n", asked);
        std::size_t begins = paragraph != std::string_view::npos ? paragraph : text.find_last_of(".!\n", asked);
        text = begins == std::string_view::npos ? std::string_view() : text.substr(0, begins + 1);
    }
    std::string statement;
    for (const std::string_view line : Tokens(text, "\n")) {
        if (!Trim(line).empty()) statement += Concat(statement.empty() ? "" : " ", Trim(line));
    }
    return std::string(TrimRight(statement, ".!"));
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

/// Whether a setup file could not be saved.
bool setupUnsaved = false;

/// The library's words for a setup file that could not be saved name neither it nor why: these do. Empty for any other
/// message.
std::string UnsavedSetupFile(const Message& message) {
    if ((message.id != Text::SetupNotWritten.id && message.id != Text::SetupNotReplaced.id) ||
        message.inserts.size() != 1) {
        return {};
    }
    const std::string& file = message.inserts.front();
    const std::string why =
        files::LastError() == files::Error::DiskFull
            ? Concat("the disk that holds '", file.substr(0, file.rfind('/')), "' is full; make room there")
            : files::LastErrorText();
    return Concat("cannot save the setup file ", file, ": ", why, "; it keeps what it held before");
}

}  // namespace

bool SetupFilesWereSaved() {
    return !setupUnsaved;
}

void NoteLogin(std::string_view host, std::string_view user) {
    lastLogin = {std::string(host), std::string(user)};
}

void NoteCvsRoot(std::string_view path) {
    lastRoot = path;
}

Taken::Taken(const TextEntry& entry, Take take) : id_(entry.id) {
    takers[id_] = std::move(take);
}

Taken::~Taken() {
    takers.erase(id_);
}

QuietAnswer::QuietAnswer(const TextEntry& entry, bool yes)
    : Taken(entry, [yes](const Message& message) -> std::optional<Message::Reply> {
          if (!message.isQuestion) return std::nullopt;
          return Message::Reply{.yes = yes};
      }) {}

bool SayUnreachable() {
    static std::optional<std::string> said;
    const std::optional<net::Unreachable> gone = net::LastUnreachable();
    if (!gone && refusedLogin.empty()) return false;
    std::string line = gone ? Concat(gone->where, " cannot be reached: ", gone->why) : refusedLogin;
    if (gone && gone->silentSeconds != 0) {
        line += Concat(" in ", std::to_string(gone->silentSeconds), gone->silentSeconds == 1 ? " second" : " seconds",
                       ", so it was given up; to wait longer, ", "set <orvaneSrvTo value=\"SECONDS\" /> in ",
                       DisplayPath(SysParam::GetFileName(true)), " (see 'orvane init --help')");
    }
    if (said != line) Fail(line);
    said = line;
    return true;
}

void NoteLoginUnavailable(std::string why) {
    refusedLogin = std::move(why);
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
    if (const auto taker = takers.find(message.id); taker != takers.end()) {
        if (const std::optional<Message::Reply> reply = taker->second(message)) return *reply;
    }
    if (message.id == Text::FtpLoginFailed.id && message.inserts.size() == 2) {
        refusedLogin = RefusedFtpLogin(message);
        SayUnreachable();
        return {};
    }
    if (TellsOfUnreachableServer(message) && SayUnreachable()) return {.yes = message.safeAnswer};
    // The rights of a project whose server could not be used are unknown, not missing.
    if ((message.id == Text::ProjectAccessDenied.id || message.id == Text::AskProjectAdministrator.id) &&
        SayUnreachable()) {
        return {};
    }
    if (TellsOfUnreadableArchive(message)) return {.yes = message.safeAnswer};
    if (std::string noRoom = NoRoomIn(message); !noRoom.empty()) {
        SayUnsaidRefusal();
        unsaidRefusal = std::move(noRoom);
        return {};
    }
    if (std::string unsaved = UnsavedSetupFile(message); !unsaved.empty()) {
        setupUnsaved = true;
        if (shown_.insert(unsaved).second) Fail(unsaved);
        return {};
    }
    if (!message.isQuestion) {
        if (!shown_.insert(message.text).second) return {};
        // The damage is the reason of the failure that follows, and is said with it.
        if (std::string damage = DamageIn(message); !damage.empty()) {
            SayUnsaidRefusal();
            unsaidRefusal = std::move(damage);
            return {};
        }
        Fail(message.text);
        return {};
    }
    if (!OnTerminal()) return Untold(message);
    // An answer that never comes, or Ctrl-C, is the one that loses nothing.
    const std::string answer = Prompt(Concat(message.text, message.safeAnswer ? " [Y/n] " : " [y/N] ")).value_or("");
    return {.yes = Trim(answer).empty() ? message.safeAnswer : StartsWithNoCase(Trim(answer), "y")};
}

Message::Reply Terminal::Untold(const Message& message) {
    const Message::Reply answer{.yes = message.safeAnswer};
    if (message.id == Text::RetryLogin.id) {
        if (shown_.insert(Concat("?", message.text)).second) Fail(RefusedLogin(message));
        return answer;
    }
    const auto plain = std::ranges::find(PlainQuestions, message.id, &PlainQuestion::id);
    if (plain == PlainQuestions.end() || message.id == 0) {
        const std::string statement = StatementOf(message.text);
        if (!statement.empty() && shown_.insert(statement).second) Fail(statement);
        return answer;
    }
    std::string words = Filled(plain->words, message.inserts);
    if (plain->isReason && !message.safeAnswer) {
        // Said with the failure that it causes; one that no failure took is said by itself.
        SayUnsaidRefusal();
        unsaidRefusal = std::move(words);
    } else if (shown_.insert(words).second) {
        Fail(words);
    }
    return answer;
}

std::unique_ptr<ProgressDisplay> Terminal::BeginProgress(std::string_view /*title*/) {
    return isatty(STDERR_FILENO) ? std::make_unique<ProgressLine>() : nullptr;
}

}  // namespace orvane::cli
