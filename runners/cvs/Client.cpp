/*
 * Runs the stock cvs program and interprets what comes back. Commands enter through `Run`, which
 * prints the output, or `Capture`, which returns it; both go through `Try`, which sees to the
 * login, and `Start`, which builds the command line. `Start` adds the translated complaints to the
 * transcript and notes whether the server could be reached. Logins are shared by all clients of
 * the process through `tickets`, while the password file belongs to a single client.
 */
#include "runners/cvs/Client.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/net/Unreachable.h"
#include "runners/cvs/StockRoot.h"

namespace orvane::cvs {

using namespace runners;

namespace {

/// What "cvs login" wrote into a password file, kept so that not every command has to log in first. It is never left
/// on disk between commands, since its scrambling hides nothing.
class Tickets {
public:
    using Login = std::pair<std::string, std::string>;

    std::optional<std::string> Find(const Login& login) {
        const std::scoped_lock lock(mutex_);
        const auto found = tickets_.find(login);
        // The caller gets a copy made under the lock, so a later `Keep` on another thread cannot
        // change it.
        return found == tickets_.end() ? std::nullopt : std::optional(found->second);
    }
    void Keep(const Login& login, std::string ticket) {
        const std::scoped_lock lock(mutex_);
        tickets_[login] = std::move(ticket);
    }

private:
    std::mutex mutex_;
    std::map<Login, std::string> tickets_;
};

Tickets tickets;

/// A line for every folder would push the real errors out of the part of the file that the library reads.
bool IsProgressLine(std::string_view line) {
    constexpr std::array Activities{": Updating ", ": Examining ", ": Logging ", ": Tagging ", ": Listing module"};
    // "cvs update: Updating src" is cut to ": Updating src", whichever command wrote it. A line
    // without a colon leaves nothing to match and so is kept.
    const std::string_view rest = line.substr(std::min(line.find(':'), line.size()));
    return std::ranges::any_of(Activities, [&](std::string_view activity) { return rest.starts_with(activity); });
}

std::string InTheLibrarysWords(std::string_view errors) {
    // The prompt goes first, because it may share its line with a message that has to stay.
    const std::string withoutPrompt = ReplaceAll(errors, "CVS password: ", "");
    std::string translated;
    for (const std::string_view line : Lines(withoutPrompt)) {
        if (line.empty() || IsProgressLine(line)) continue;
        translated += ReplaceAll(line, "restricted to members", "restricted to repository administrators, the members");
        translated += line.ends_with("due to existing editors.") ? " Files being edited!\n" : "\n";
    }
    return translated;
}

/// "the CVS server host:port", or "the CVS repository /path" of a local root, for a root as the stock program takes it.
std::string ServerOf(std::string_view root) {
    if (root.starts_with(":local:")) return Concat("the CVS repository ", root.substr(7));
    // ":pserver:user@host:2401/repo" becomes "user@host:2401/repo" here and "host:2401" in the
    // next two steps. Where a mark is missing, npos + 1 wraps round to 0 and nothing is cut.
    std::string_view address = root.substr(std::min(root.find(':', 1) + 1, root.size()));
    // Searching backwards from the first slash takes the last "@" before the path, so one inside
    // the path does no harm.
    address.remove_prefix(std::min(address.rfind('@', address.find('/')) + 1, address.size()));
    address = address.substr(0, address.find('/'));
    // A root such as ":ext:user@host:/repo" names no port and leaves "host:".
    if (address.ends_with(':')) address.remove_suffix(1);
    return Concat("the CVS server ", address);
}

/// Why the stock program, or the ssh that it ran, could not reach the server; empty when it did not say so.
std::string WhyUnreachable(std::string_view errors) {
    // Gives what follows the last `mark`, so "connect to host:2401 failed: Connection refused"
    // yields "Connection refused". The mark must be in the line, which the conditions below make
    // sure of.
    const auto after = [](std::string_view line, std::string_view mark) {
        return std::string(line.substr(line.rfind(mark) + mark.size()));
    };
    for (const std::string_view line : Lines(errors)) {
        if (Contains(line, "connect to ") && Contains(line, " failed: ")) return after(line, " failed: ");
        if (line.starts_with("ssh: connect to host ") || line.starts_with("ssh: Could not resolve hostname ")) {
            return after(line, ": ");
        }
        if (line.starts_with("Unknown host ")) return "no such host is known";
        if (line.ends_with("/CVSROOT: No such file or directory")) return "No such file or directory";
    }
    return {};
}

// Empty while no `ServerPatience` lives on this thread; `Start` then leaves the silence limit of
// the command as it is.
thread_local std::optional<std::chrono::seconds> patience;

}  // namespace

// The former limit comes back when the object ends, so an inner one can replace it for a while.
ServerPatience::ServerPatience(std::chrono::seconds seconds) : previous_(std::exchange(patience, seconds)) {}

ServerPatience::~ServerPatience() {
    patience = previous_;
}

Client::Client(std::string_view connection, std::string_view password, std::string_view folder, Words globalOptions,
               Transcript& transcript)
    : connection_(connection),
      password_(password),
      folder_(folder),
      globalOptions_(std::move(globalOptions)),
      transcript_(transcript) {}

std::string Client::PathOf(std::string_view name) const {
    return Concat(folder_, "\\", name);
}

bool Client::UsesPassword() const {
    return connection_.starts_with(":pserver");
}

std::string Client::PasswordFile() {
    // The folder is made on first use and then kept, so that the login and the commands after it
    // work with the same file.
    if (!secrets_) {
        secrets_ = Checked(Scratch::NewFolder("cvs"), GetSystemTempFolder());
        Checked(files::Write(secrets_ / "pass", ""), secrets_.Path());
    }
    return secrets_ / "pass";
}

ProcessResult Client::Start(const StockCommand& command, std::string_view input) {
    // Without a folder of its own it must not heed a work folder that the user happens to be in.
    const std::string folder = command.folder.empty() ? folder_ : command.folder;
    // With "-f" cvs does not read the user's .cvsrc, whose options could change the answers. The C
    // locale keeps the messages in the wording that the functions above search for.
    Command run{.program = "cvs",
                .arguments = {"-f", "-d", StockRoot(connection_)},
                .folder = folder.empty() ? GetSystemTempFolder() : folder,
                .environment = {{"LC_ALL", "C"}, {"CVSREAD", std::nullopt}, {"CVSWRAPPERS", std::nullopt}},
                .input = std::string(input),
                .withoutTerminal = true,
                .onOutput = command.onOutput};
    // A missing folder is reported here under its own path, before any program starts.
    Checked(files::Examine(run.folder), run.folder);
    if (UsesPassword()) run.environment["CVS_PASSFILE"] = HostArgument(PasswordFile());
    // The order matters to cvs: options before the verb apply to the whole program, those after it
    // to the command.
    for (const Words& words : {globalOptions_, Words{command.verb}, command.options}) {
        run.arguments.insert(run.arguments.end(), words.begin(), words.end());
    }
    // After "--" a name that begins with a dash is not taken for an option.
    if (!command.names.empty()) run.arguments.emplace_back("--");
    run.arguments.insert(run.arguments.end(), command.names.begin(), command.names.end());

    if (patience) run.silence = *patience;

    ProcessResult result = RunProgram(run);
    if (!result.started) throw CommandError("the program cvs could not be started");
    // Only the transcript gets the translated text; `NoteReach` searches the errors as the program
    // wrote them.
    transcript_.errors += InTheLibrarysWords(result.errors);
    NoteReach(StockRoot(connection_), result);
    return result;
}

// Silence beyond the limit or a known complaint marks the server as unreachable, and success marks
// it as reached. A command that failed for another reason changes neither, since its failure does
// not tell.
void Client::NoteReach(const std::string& root, const ProcessResult& result) {
    if (result.timedOut) {
        const int seconds = patience ? static_cast<int>(patience->count()) : 0;
        net::NoteUnreachable({ServerOf(root), "it gave no answer", seconds});
        transcript_.errors +=
            Concat("cvs [aborted]: ", ServerOf(root), " gave no answer for ", std::to_string(seconds), " seconds\n");
    } else if (std::string why = WhyUnreachable(result.errors); !why.empty()) {
        net::NoteUnreachable({ServerOf(root), std::move(why)});
    } else if (result.Succeeded()) {
        net::NoteReached();
    }
}

void Client::LogIn() {
    if (!UsesPassword()) {
        // Only pserver has a login; any other server has admitted the user when it answers.
        Capture({"version"});
        return;
    }
    // The password is sent as one line of input, so a line end inside it would cut it short.
    if (Contains(password_, "\n")) throw CommandError("a password cannot hold a line end");
    // This calls `Start` directly, because `Try` would find no login yet and come back here.
    if (!Start({"login"}, password_ + "\n").Succeeded()) throw StockFailure();
    // The login has just written this file. The password is part of the key, so a ticket is not
    // found for the same connection with another password.
    tickets.Keep({connection_, password_}, *Checked(files::Read(PasswordFile()), PasswordFile()));
    loggedIn_ = true;
}

ProcessResult Client::Try(const StockCommand& command) {
    // Only the first command of a client gets past this check. A ticket kept from an earlier
    // client is written to the password file, which saves a login; without one, `LogIn` sets the
    // flag itself.
    if (UsesPassword() && !loggedIn_) {
        if (const std::optional<std::string> ticket = tickets.Find({connection_, password_})) {
            loggedIn_ = Checked(files::Write(PasswordFile(), *ticket), PasswordFile());
        } else {
            LogIn();
        }
    }
    return Start(command, {});
}

std::string Client::Capture(const StockCommand& command) {
    ProcessResult result = Try(command);
    // The output of a failed command is dropped here, whereas `Run` prints it before it throws.
    if (!result.Succeeded()) throw StockFailure();
    return std::move(result.output);
}

void Client::Run(const StockCommand& command) {
    const ProcessResult result = Try(command);
    // Printing comes before the check, so that what a command wrote before it failed is not lost.
    Print(result.output);
    if (!result.Succeeded()) throw StockFailure();
}

}  // namespace orvane::cvs
