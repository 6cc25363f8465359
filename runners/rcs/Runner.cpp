/*
 * Runs one RCS command from a parameter string and turns its outcome into an exit status. `Run`
 * splits the string, finds the command in `Verbs` and calls it through `Perform` or `Answer`,
 * which fit two kinds of functions to one signature. A `CommandError` is traced and becomes the
 * command's failure status. `RegisterRunner` offers `Run` under a program name and through an
 * automation server.
 */
#include "runners/rcs/Runner.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/BuiltInProgram.h"
#include "platform/CommandLine.h"
#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/rcs/Commands.h"

namespace orvane::rcs {
namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
// The comparing commands answer a question, so they need another status for a failure.
constexpr int Differences = 1;
constexpr int Trouble = 2;

template <void (*Action)(const Call&)>
int Perform(const Call& call) {
    Action(call);
    return Success;
}

template <bool (*Question)(const Call&)>
int Answer(const Call& call) {
    return Question(call) ? Success : Differences;
}

struct Verb {
    std::string_view name;
    int (*run)(const Call&);
    int failure = Failure;
};

constexpr std::array Verbs{
    Verb{"ci", Perform<CheckIn>},
    Verb{"stage", Perform<StageCheckIn>},
    Verb{"co", Perform<CheckOut>},
    Verb{"rcs", Perform<Administer>},
    Verb{"rlog", Perform<WriteReport>},
    Verb{"status", Perform<PostStatus>},
    Verb{"brstatus", Perform<PostBranchStatus>},
    Verb{"log", Perform<WriteLog>},
    Verb{"ann", Perform<WriteAnnotated>},
    Verb{"cmp", Answer<Compare>, Trouble},
    Verb{"diff3", Answer<Merge>, Trouble},
};

// Kept for each thread, so that concurrent calls do not overwrite each other's reasons.
thread_local std::string lastFailure;

class Server : public ProgramServer {
public:
    int Run(std::string_view parameters) override { return rcs::Run(parameters); }
};

}  // namespace

int Run(std::string_view parameterString) {
    // A string that cannot be split gives no words and ends as an unknown command.
    const std::vector<std::string> words = SplitParameters(parameterString).value_or(std::vector<std::string>());
    const auto* const verb = words.size() < 3 ? Verbs.end() : std::ranges::find(Verbs, words.front(), &Verb::name);
    if (verb == Verbs.end()) {
        TraceAssertion(Concat("not a command of the RCS runner: ", parameterString));
        return Trouble;
    }
    // The last two words are the user and the suffix; "co", user, suffix leaves no arguments.
    const auto user = words.end() - 2;
    try {
        return verb->run({.arguments = {words.begin() + 1, user}, .user = *user, .suffix = words.back()});
    } catch (const runners::CommandError& error) {
        TraceEvent(Concat(verb->name, " failed"), error.what());
        // A later success does not clear this; only `TakeLastFailure` does.
        if (verb->name == "ci" || verb->name == "co" || verb->name == "rcs") lastFailure = Trim(error.what());
        return verb->failure;
    }
}

std::string TakeLastFailure() {
    return std::exchange(lastFailure, {});
}

void RegisterRunner() {
    // Local statics are built once, so calling this again registers nothing more.
    static const BuiltInProgram program(ProgramName, Run);
    static const AutomationServer server(AutomationId, std::make_shared<Server>());
}

}  // namespace orvane::rcs
