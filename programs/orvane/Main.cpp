// The command-line host: parses the arguments, starts the library and runs one verb.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "orvcore/app/OrvcoreApp.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/setup/DamagedHives.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/RepositoryPresence.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "programs/orvane/Cvs.h"
#include "programs/orvane/Interruption.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

enum ExitStatus { Done = 0, Failed = 1, Misused = 2 };

constexpr std::string_view ExitStatusHelp = "Exit status: 0 when all went well, 1 after a failure, 2 for wrong usage";

struct VerbEntry {
    const char* group;  ///< The word before the verb, if any.
    const char* name;
    const char* summary;
    std::unique_ptr<Verb> (*make)();
};

constexpr VerbEntry Verbs[] = {
    {nullptr, "init", "Create or join a repository, and make a folder your work folder of a project", MakeInit},
    {"user", "add", "Admit a user to the repository", MakeUserAdd},
    {nullptr, "add", "Put files under revision control", MakeAdd},
    {nullptr, "status", "Show the status and head revision of files", MakeStatus},
    {nullptr, "lock", "Lock files for editing", MakeLock},
    {nullptr, "unlock", "Release locks without checking in", MakeUnlock},
    {nullptr, "checkin", "Store files as new revisions", MakeCheckIn},
    {nullptr, "checkout", "Retrieve the head, or another revision", MakeCheckOut},
    {nullptr, "rename", "Give a file another name, keeping its history", MakeRename},
    {nullptr, "remove", "Mark files as deleted, keeping their history", MakeRemove},
    {nullptr, "log", "Show the revisions of a file, the highest first", MakeLog},
    {nullptr, "diff", "Show how a work file or a revision differs from another revision", MakeDiff},
    {nullptr, "branch", "Start a branch of the current folder's project", MakeBranch},
    {nullptr, "switch", "Bring the project's work files to another branch", MakeSwitch},
    {nullptr, "merge", "Take the changes of the head, or of a branch, into work files", MakeMerge},
};

/// The parser would read a file named "[a,b]" as a list of two. A final NUL, which no argument can hold, prevents that.
std::string Guarded(const std::string& argument) {
    return argument.starts_with('[') && argument.ends_with(']') ? argument + '\0' : argument;
}

std::string Unguarded(std::string argument) {
    if (argument.ends_with('\0')) argument.pop_back();
    return argument;
}

template <class Target>
void AddOperand(CLI::App& command, const std::string& name, Target& target, const std::string& help,
                Syntax::Presence presence) {
    command.add_option(name, target, help)
        ->transform(Unguarded)
        ->type_name("")
        ->required(presence == Syntax::Presence::Required);
}

/// The machine's hive is written when a repository is set up; one that names none has lost it. An init that failed
/// takes back the one setting it made, and leaves the product's key empty behind it.
bool NamesNoRepository() {
    const std::string registry = HiveFilePath(Hive::Machine);
    const RegKey product = ProductKey(Hive::Machine);
    if (!std::filesystem::exists(registry) || (product.Exists() && product.ValueNames().empty())) {
        return Fail("this workstation has no repository yet; see 'orvane init'");
    }
    return Fail(Concat("the registry ", registry,
                       " names no repository: it is damaged, or the setting was taken out; see 'orvane init'"));
}

/// The library's words for a log-on name that the repository does not know name neither the repository nor how the
/// name gets in.
std::optional<Message::Reply> TellUnknownUser(const Message& message) {
    if (message.inserts.empty()) return std::nullopt;
    const std::string& name = message.inserts.front();
    const std::string repository =
        RCSSetup::SetupLoaded() ? RCSSetup::TheSetup().repositoryRoot : GetFolderOfPath(RCSSetup::GetSetupFileName());
    Fail(Concat("the repository ", DisplayPath(repository), " has no user ", name,
                " (your log-on name, LOGNAME); an administrator of it admits ", name, " with 'orvane user add ", name,
                "', or, if it knows you by another name, set LOGNAME to that name"));
    return Message::Reply{};
}

/// The library's words for the user's damaged registry, with the way back for the work folders that it named: by the
/// server of a project that lives on one, which the library, knowing only this workstation's repository, cannot say.
void TellDamagedHive(const Message& message) {
    const std::vector<std::string>& inserts = message.inserts;
    if (inserts.size() != 4) {
        Fail(message.text);
        return;
    }
    const std::string advice =
        Format(Text::UserHiveRejoin, RejoinCommandHere(ProjectsThatLostTheirWorkFolder(inserts[2])));
    Fail(Format(Text::HiveSetAside, inserts[0], inserts[1], inserts[2], advice));
}

bool LoadRepository() {
    if (RCSSetup::SetupLoaded()) return true;
    if (RCSSetup::GetSetupFileName().empty()) return NamesNoRepository();
    if (!RepositoryIsThere(RCSSetup::GetSetupFileName())) return false;
    // The library's start-up keeps its reasons to itself.
    return RCSSetup::LoadSetup(true, true) != nullptr;
}

bool Run(Verb& verb) {
    host::SetIdentity({.commandLine = "orvane.exe"});
    const Terminal terminal;
    const TerminalLogins logins;
    const Taken unknownUser(Text::UserNotAuthorized, TellUnknownUser);
    const COrvcoreApp library;
    // A damaged registry is told once the repository is loaded, which knows where the projects that it named live.
    std::vector<Message> damagedHives;
    {
        const Taken told(Text::HiveSetAside, [&](const Message& message) -> std::optional<Message::Reply> {
            if (message.inserts.empty() || message.inserts[0] != Insert(HiveFilePath(Hive::User)).Text()) {
                return std::nullopt;
            }
            damagedHives.push_back(message);
            return Message::Reply{};
        });
        TellOfDamagedHives();
    }
    const bool loaded = !verb.NeedsRepository() || LoadRepository();
    for (const Message& hive : damagedHives) TellDamagedHive(hive);
    if (!loaded) return false;
    RCSFile::SetFilter();

    const Interruption interruption;
    Workspace workspace;
    const bool done = verb.Run(workspace);
    if (RCSSetup::SetupLoaded()) RCSSetup::TheSetup().SaveSetupIfChanged();
    const bool finished = workspace.SaveRecords() && FlushOutput();
    workspace.Publish();
    return finished && done && SetupFilesWereSaved();
}

/// The verb whose words begin the arguments, which the parser then needs alone; null when they begin with no verb.
const VerbEntry* NamedVerb(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + std::min(argc, 3));
    for (const VerbEntry& entry : Verbs) {
        const std::size_t group = entry.group ? 1 : 0;
        if (words.size() > group && words[group] == entry.name && (!entry.group || words[0] == entry.group)) {
            return &entry;
        }
    }
    return nullptr;
}

/// The first word, when it names no verb and is no option; empty otherwise.
std::string UnknownVerb(int argc, char** argv, const VerbEntry* named) {
    if (named || argc < 2 || argv[1][0] == '-') return {};
    const std::string_view first = argv[1];
    const bool isGroup =
        std::ranges::any_of(Verbs, [&](const VerbEntry& entry) { return entry.group && first == entry.group; });
    if (!isGroup) return std::string(first);
    return argc > 2 && argv[2][0] != '-' ? Concat(first, " ", argv[2]) : std::string();
}

/// The first word before "--" that looks like an option of the verb and is none.
std::string UnknownOption(const CLI::App& command, int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view word = argv[index];
        if (word == "--") break;
        if (!word.starts_with('-') || word == "-") continue;
        const std::string name(word.starts_with("--") ? word.substr(0, word.find('=')) : word.substr(0, 2));
        if (command.get_option_no_throw(name) == nullptr) return name;
    }
    return {};
}

/// What the parser found wrong, in the program's words.
std::string InOurWords(const CLI::ParseError& error) {
    const std::string what = error.what();
    const std::string kind = error.get_name();
    const std::size_t colon = what.find(": ");
    const std::string before = what.substr(0, std::min(colon, what.size()));
    const std::string after = colon == std::string::npos ? std::string() : what.substr(colon + 2);
    if (kind == "RequiredError" && Contains(what, "subcommand")) return "a verb is needed";
    if (before.starts_with("The following argument") && !after.empty()) {
        // The parser is given the arguments last first, and names them so.
        std::vector<std::string> extras;
        for (const std::string_view word : Tokens(after, " ")) extras.emplace(extras.begin(), word);
        return extras.size() > 1 ? Concat("these arguments are more than it takes: ", Join(extras, " "))
                                 : Concat("this argument is one more than it takes: ", after);
    }
    // "NAME: 1 required TYPE missing": an option without its value.
    if (kind == "ArgumentMismatch" && after.ends_with(" missing")) {
        const std::size_t type = after.find("required ");
        const std::string value =
            type == std::string::npos
                ? std::string("a value")
                : after.substr(type + 9, after.size() - type - 9 - std::string_view(" missing").size());
        return Concat(before, " needs a value after it, as in ", before, " ", value);
    }
    // "NAME: VALUE not in {A,B,C}": a value that the option does not take.
    if (kind == "ValidationError" && Contains(after, " not in {") && after.ends_with("}")) {
        const std::size_t set = after.find(" not in {");
        const std::string choices = ReplaceAll(after.substr(set + 9, after.size() - set - 10), ",", ", ");
        return Concat(before, " takes one of ", choices, ", not '", after.substr(0, set), "'");
    }
    if (kind == "ConversionError" && what.ends_with("too many inputs for a flag")) {
        return Concat(before, " takes no value");
    }
    return what;
}

/// The words that name the verb, or its group when no verb of the group follows; empty when none do.
std::string CommandWords(const VerbEntry* named, int argc, char** argv) {
    if (named) return named->group ? Concat(named->group, " ", named->name) : std::string(named->name);
    const bool isGroup = argc > 1 && std::ranges::any_of(Verbs, [&](const VerbEntry& entry) {
                             return entry.group && std::string_view(argv[1]) == entry.group;
                         });
    return isGroup ? std::string(argv[1]) : std::string();
}

int Main(int argc, char** argv) {
    CLI::App program("Revision control for documents.\n\n"
                     "Start with 'orvane init' in the folder that holds your documents; "
                     "'orvane VERB --help' tells more of each verb.",
                     "orvane");
    program.require_subcommand(1);
    program.set_version_flag("--version", Concat("orvane ", ORVANE_VERSION));
    program.footer(Concat("Environment:\n"
                          "  ORVANE_HOME    Your settings, caches, list of projects and default repository; by default "
                          "$XDG_DATA_HOME/orvane, else ~/.local/share/orvane\n"
                          "  LOGNAME        The user name by which the repository knows you; by default your login\n"
                          "  VISUAL, EDITOR The editor for a log message that 'checkin' was not given\n\n",
                          ExitStatusHelp, "; 'diff' gives 1 when there are differences, and 2 after a failure."));

    const VerbEntry* const named = NamedVerb(argc, argv);
    if (const std::string unknown = UnknownVerb(argc, argv, named); !unknown.empty()) {
        Fail(Concat("'", unknown, "' is not an orvane command; see 'orvane --help'"));
        return Misused;
    }
    std::map<CLI::App*, std::unique_ptr<Verb>> verbs;
    for (const VerbEntry& entry : Verbs) {
        if (named && &entry != named) continue;
        CLI::App* parent = &program;
        if (entry.group) {
            parent = program.add_subcommand(entry.group, entry.summary);
            parent->footer(std::string(ExitStatusHelp) + ".");
        }
        CLI::App* command = parent->require_subcommand(1)->add_subcommand(entry.name, entry.summary);
        command->footer(std::string(ExitStatusHelp) + ".");
        Syntax syntax(*command);
        verbs.emplace(command, entry.make()).first->second->Describe(syntax);
    }

    std::vector<std::string> lastFirst;
    for (int index = argc - 1; index > 0; --index) lastFirst.push_back(Guarded(argv[index]));
    try {
        program.parse(lastFirst);
    } catch (const CLI::ParseError& error) {
        // Help and the version go to standard output, as asked.
        if (error.get_exit_code() == 0) return program.exit(error) == 0 ? Done : Misused;
        const std::string words = CommandWords(named, argc, argv);
        for (const auto& [command, verb] : verbs) {
            const std::string unknown = named ? UnknownOption(*command, argc, argv) : std::string();
            if (unknown.empty()) continue;
            Fail(Concat(words, ": unknown option ", unknown, "; see 'orvane ", words, " --help'"));
            return Misused;
        }
        if (!named && argc > 1 && argv[1][0] == '-') {
            Fail(Concat("unknown option ", argv[1], "; see 'orvane --help'"));
            return Misused;
        }
        const std::string what = InOurWords(error);
        Fail(Concat(words.empty() ? "" : words + ": ", what, "; see 'orvane ", words.empty() ? "" : words + " ",
                    "--help'"));
        return Misused;
    }
    for (const auto& [command, verb] : verbs) {
        if (!command->parsed()) continue;
        if (verb->Misuse().empty()) return Run(*verb) ? verb->SucceededWith() : verb->FailedWith();
        Fail(verb->Misuse());
    }
    return Misused;
}

}  // namespace

void Syntax::Footer(const std::string& text) {
    command_.footer(text);
}

void Syntax::Flag(const std::string& names, bool& target, const std::string& help) {
    command_.add_flag(names, target, help);
}

void Syntax::Option(const std::string& names, const std::string& value, std::string& target, const std::string& help) {
    command_.add_option(names, target, help)->transform(Unguarded)->type_name(value);
}

void Syntax::Option(const std::string& names, const std::string& value, std::optional<std::string>& target,
                    const std::string& help) {
    command_.add_option(names, target, help)->transform(Unguarded)->type_name(value);
}

void Syntax::Option(const std::string& names, const std::string& value, std::vector<std::string>& target,
                    const std::string& help) {
    command_.add_option(names, target, help)->transform(Unguarded)->type_name(value)->allow_extra_args(false);
}

void Syntax::Choice(const std::string& names, const std::vector<std::string>& choices, std::string& target,
                    const std::string& help) {
    command_.add_option(names, target, help)->check(CLI::IsMember(choices));
}

void Syntax::Operand(const std::string& name, std::string& target, const std::string& help, Presence presence) {
    AddOperand(command_, name, target, help, presence);
}

void Syntax::Operands(const std::string& name, std::vector<std::string>& target, const std::string& help,
                      Presence presence) {
    AddOperand(command_, name, target, help, presence);
}

}  // namespace orvane::cli

int main(int argc, char** argv) {
    try {
        const int status = orvane::cli::Main(argc, argv);
        orvane::cli::Interruption::EndProcessIfRequested();
        return status;
    } catch (const std::exception& error) {
        orvane::cli::Fail(error.what());
        return orvane::cli::Failed;
    }
}
