#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace orvane::cli {

class Workspace;

/// Where a verb says what it takes. The variables are filled before the verb runs.
class Syntax {
public:
    explicit Syntax(CLI::App& command) : command_(command) {}

    /// `names` is like "-l,--lock"; `value` is what the help calls the option's argument.
    void Flag(const std::string& names, bool& target, const std::string& help);
    void Option(const std::string& names, const std::string& value, std::string& target, const std::string& help);
    /// An option whose absence differs from an empty value.
    void Option(const std::string& names, const std::string& value, std::optional<std::string>& target,
                const std::string& help);
    /// An option that may be given several times.
    void Option(const std::string& names, const std::string& value, std::vector<std::string>& target,
                const std::string& help);
    void Choice(const std::string& names, const std::vector<std::string>& choices, std::string& target,
                const std::string& help);

    /// What the help says after the options: examples, the form of the output, the exit status.
    void Footer(const std::string& text);

    enum class Presence { Required, Optional };
    void Operand(const std::string& name, std::string& target, const std::string& help,
                 Presence presence = Presence::Required);
    void Operands(const std::string& name, std::vector<std::string>& target, const std::string& help,
                  Presence presence = Presence::Required);

private:
    CLI::App& command_;
};

/// One command of the program: a few calls of the library, and what to print about them.
class Verb {
public:
    virtual ~Verb() = default;

    virtual void Describe(Syntax& syntax) = 0;
    /// Why arguments that are each well-formed do not go together; empty when they do.
    virtual std::string_view Misuse() const { return {}; }
    /// Whether the verb can run before this workstation has a repository.
    virtual bool NeedsRepository() const { return true; }
    /// False after a failure, which it has reported.
    virtual bool Run(Workspace& workspace) = 0;
    /// The exit status after a run that succeeded, and after one that failed.
    virtual int SucceededWith() const { return 0; }
    virtual int FailedWith() const { return 1; }
};

std::unique_ptr<Verb> MakeInit();
std::unique_ptr<Verb> MakeUserAdd();
std::unique_ptr<Verb> MakeAdd();
std::unique_ptr<Verb> MakeStatus();
std::unique_ptr<Verb> MakeLock();
std::unique_ptr<Verb> MakeUnlock();
std::unique_ptr<Verb> MakeCheckIn();
std::unique_ptr<Verb> MakeCheckOut();
std::unique_ptr<Verb> MakeRename();
std::unique_ptr<Verb> MakeRemove();
std::unique_ptr<Verb> MakeLog();
std::unique_ptr<Verb> MakeDiff();
std::unique_ptr<Verb> MakeBranch();
std::unique_ptr<Verb> MakeSwitch();
std::unique_ptr<Verb> MakeMerge();

}  // namespace orvane::cli
