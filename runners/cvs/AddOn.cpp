/*
 * Runs the add-on's commands, whether they come through the launcher or through the built-in
 * program. Both ways in fill a `Call` and pass it to `Execute` with a table of verbs of their own.
 * `Dispatch` finds the verb, makes the client and runs the command, while `Execute` turns
 * exceptions into a status and an error text. Output and errors gather in a `Transcript` and reach
 * their files only after the command has ended.
 */
#include "runners/cvs/AddOn.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "platform/BuiltInProgram.h"
#include "platform/CommandLine.h"
#include "runners/CommandError.h"
#include "runners/LineEnds.h"
#include "runners/cvs/Commands.h"

namespace orvane::cvs {

using namespace runners;

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;

// Empty unless a `PrivatePassword` lives on this thread. `Dispatch` reads it when it makes the
// client, so the object has to exist before the command starts.
thread_local std::string currentPassword;

struct Verb {
    std::string_view name;
    void (*run)(Client&, const Words&);
};

constexpr std::array LauncherVerbs{
    Verb{"login", Login},
    Verb{"ver", Version},
    Verb{"info", Describe},
    Verb{"ls", List},
    Verb{"log", Log},
    Verb{"tag", Tag},
    Verb{"admin", Administer},
    Verb{"editors", Editors},
    Verb{"edit", Edit},
    Verb{"unedit", Unedit},
    Verb{"co", CheckOutModule},
    Verb{"update", UpdateFolder},
    Verb{"add", Add},
    Verb{"commit", Commit},
    Verb{"import", ImportFolder},
    Verb{"rlog", RemoteLog},
    Verb{"history", ShowHistory},
};

// A word can lead elsewhere than in the launcher's table: "update" runs `UpdateFile` here but
// `UpdateFolder` there.
constexpr std::array ProgramVerbs{
    Verb{"update", UpdateFile}, Verb{"remove", Remove}, Verb{"admin", Administer},  Verb{"import", CreateModule},
    Verb{"rlog", WriteReport},  Verb{"log", WriteLog},  Verb{"status", PostStatus}, Verb{"brstatus", PostBranchStatus},
};

struct Call {
    std::string_view folder;
    std::string_view connection;  ///< With its "-d".
    Words words;                  ///< Options for cvs as a whole, the command, and its arguments.
};

void Dispatch(std::span<const Verb> verbs, const Call& call, Transcript& transcript) {
    // The first word without a dash is the command. In "-z3 log -r1.5" the client gets "-z3" and
    // the verb gets "-r1.5", so a global option must carry its value in the same word.
    const auto name = std::ranges::find_if(call.words, [](const std::string& word) { return !word.starts_with('-'); });
    if (!call.connection.starts_with("-d") || name == call.words.end()) {
        throw CommandError("a connection string and a command are needed");
    }
    const auto verb = std::ranges::find(verbs, *name, &Verb::name);
    if (verb == verbs.end()) throw CommandError(Concat("the command \"", *name, "\" is not supported"));

    Client client(call.connection.substr(2), currentPassword, call.folder, {call.words.begin(), name}, transcript);
    verb->run(client, {name + 1, call.words.end()});
}

int Execute(std::span<const Verb> verbs, const Call& call, std::string_view outputFile, std::string_view errorFile) {
    Transcript transcript;
    int status = Success;
    try {
        Dispatch(verbs, call, transcript);
    } catch (const StockFailure&) {
        // `Client` throws this after `Start` has put the program's complaints into the transcript,
        // so no text is added.
        status = Failure;
    } catch (const CommandError& error) {
        // First, because the library reads only the beginning of the file.
        transcript.errors.insert(0, Concat("cvs: ", error.what(), "\n"));
        status = Failure;
    }
    // This happens after a failed command too, and before the error file is written, so that a
    // failure to write the output is still reported there.
    if (!outputFile.empty() && !files::Write(outputFile, Convert(transcript.output, LineEnds::Working))) {
        transcript.errors.insert(0, Concat("cvs: ", DisplayPath(outputFile), ": ", files::LastErrorText(), "\n"));
        status = Failure;
    }
    // An older text would pass for this command's.
    if (!files::Write(errorFile, transcript.errors)) files::Delete(errorFile);
    return status;
}

/// Host paths may hold a "|" too, but only the separator is followed by a volume or by nothing.
std::size_t FolderSeparator(std::string_view argument) {
    std::size_t bar = argument.find('|');
    // In "-d:local:/a|b|c:/work" the first bar is followed by "b|c:/work", which names no volume,
    // so the search goes on to the second. A bar at the very end is accepted and gives an empty
    // folder.
    while (bar != std::string_view::npos && bar + 1 < argument.size() && !NamesVolume(argument.substr(bar + 1))) {
        bar = argument.find('|', bar + 1);
    }
    return bar;
}

}  // namespace

void Launcher::SetFiles(std::string_view outputFile, std::string_view errorFile) {
    outputFile_ = outputFile;
    errorFile_ = errorFile;
}

int Launcher::launchCVS(std::string_view folder, const std::vector<std::string>& arguments) const {
    Call call{.folder = folder};
    // Without arguments the connection stays empty. `Dispatch` refuses that inside `Execute`, so
    // the refusal reaches the error file.
    if (!arguments.empty()) call = {folder, arguments.front(), {arguments.begin() + 1, arguments.end()}};
    return Execute(LauncherVerbs, call, outputFile_, errorFile_);
}

int Run(std::string_view parameterString) {
    // Parameters that cannot be split count as none, which leaves the call blank and ends in the
    // same refusal. The call holds views into these words, so they must live until `Execute`
    // returns.
    const Words words = SplitParameters(parameterString).value_or(Words());
    const std::string_view first = words.empty() ? std::string_view() : words.front();
    Call call;
    if (const std::size_t bar = FolderSeparator(first); bar != std::string_view::npos) {
        call = {first.substr(bar + 1), first.substr(0, bar), {words.begin() + 1, words.end()}};
    }
    return Execute(ProgramVerbs, call, {}, ErrorFile);
}

void RegisterAddOn() {
    // Being static, the registration is made once however often this is called, and it lasts as
    // long as the process.
    static const BuiltInProgram program(ProgramName, Run);
}

// The earlier password is kept and comes back at the end, so these objects can nest. They must end
// in reverse order, on the thread that made them.
PrivatePassword::PrivatePassword(std::string_view password)
    : previous_(std::exchange(currentPassword, std::string(password))) {}

PrivatePassword::~PrivatePassword() {
    currentPassword = std::move(previous_);
}

}  // namespace orvane::cvs
