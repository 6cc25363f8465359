#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/Seam.h"
#include "platform/TextEntry.h"
#include "platform/UserInterface.h"

namespace orvane::cli {

/// Writes a line to standard output.
void Print(std::string_view line);
/// Writes a line made of `pieces` to standard output.
void Print(std::initializer_list<std::string_view> pieces);
/// Writes bytes to standard output as they are, such as a file's content.
void Write(std::string_view bytes);
/// Writes a message to standard error. Always false, so that a verb can `return Fail(...)`.
bool Fail(std::string_view message);
/// Where nobody can be asked whether to wait for an archive that another writer holds, the question is not put: its
/// words of whose the archive is become the reason of the failure. These are they, until taken; empty when none.
std::string TakeUnsaidRefusal();
/// Says them, where no failure took them as its reason.
void SayUnsaidRefusal();
/// False, with a message, when standard output could not be written.
bool FlushOutput();
/// Whether every setup file that the library wrote was saved. One that was not has been named, with why.
bool SetupFilesWereSaved();

/// Whether questions can be asked: standard input and standard error are a terminal.
bool OnTerminal();
/// A line of standard input, read a byte at a time so that nothing after it is taken from the next reader. Empty at
/// the end of the input, and when Ctrl-C breaks the wait off.
std::optional<std::string> ReadLine();
/// Asks on standard error and reads a line from standard input. Empty when the input has ended.
std::optional<std::string> Prompt(std::string_view question);
/// The same, with what is typed not shown.
std::optional<std::string> PromptWithoutEcho(std::string_view question);

/// The server and user of a login about to be tried, which a refusal of it names.
void NoteLogin(std::string_view host, std::string_view user);
/// The path of the CVS root that the next login is for, as typed, which a refusal may have to name.
void NoteCvsRoot(std::string_view path);

/// While it lives, the library's messages of `entry` go first to `take`, which says what they tell in the host's own
/// words and gives the answer, or gives nothing, and the message is presented as any other.
class Taken {
public:
    using Take = std::function<std::optional<Message::Reply>(const Message&)>;
    Taken(const TextEntry& entry, Take take);
    ~Taken();
    Taken(const Taken&) = delete;
    Taken& operator=(const Taken&) = delete;

private:
    int id_;
};

/// While it lives, the library's question `entry` gets `yes` without a word: the host has said in its own words what
/// it does, and nobody is asked.
class QuietAnswer : public Taken {
public:
    QuietAnswer(const TextEntry& entry, bool yes);
};

/// Says, once, which server could not be reached and why, or refused the login, if one did. Whether one did.
bool SayUnreachable();
/// A login that cannot be had at all, in the words that say why: from now on it is the reason why the server cannot
/// be used, said once, in place of what the library says of each thing that then fails on it.
void NoteLoginUnavailable(std::string why);

/// The library's user for as long as it lives. Messages and progress go to standard error. Questions are asked only on
/// a terminal; anywhere else they get their safe answer.
class Terminal : public UserInterface {
public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() override { SayUnsaidRefusal(); }

    Message::Reply Present(const Message& message) override;
    std::unique_ptr<ProgressDisplay> BeginProgress(std::string_view title) override;

private:
    /// A question that nobody is there to answer gets its safe answer, and is said in the command line's words, once.
    Message::Reply Untold(const Message& message);

    std::set<std::string> shown_;  ///< A message that comes again says nothing new.
    Installation<UserInterface> installation_{*this};
};

}  // namespace orvane::cli
