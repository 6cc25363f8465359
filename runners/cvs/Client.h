#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Process.h"
#include "platform/TempFiles.h"
#include "runners/CommandError.h"

namespace orvane::cvs {

using Words = std::vector<std::string>;

/// What one command of the add-on has to tell the library.
struct Transcript {
    std::string output;
    std::string errors;
};

/// The stock program has failed, and has said why in the transcript.
class StockFailure : public runners::CommandError {
public:
    StockFailure() : CommandError("cvs failed") {}
};

/// One run of the stock program. The names can never be taken for options.
struct StockCommand {
    std::string verb;
    Words options;
    Words names;
    /// Empty for the client's own.
    std::string folder;
    std::function<bool(std::string_view)> onOutput;
};

/// How long the stock program may go on without a word from the server, for the commands that this thread runs while
/// it lives; without one, for ever. A server that stays silent for longer is given up, and noted as unreachable.
class ServerPatience {
public:
    explicit ServerPatience(std::chrono::seconds seconds);
    ~ServerPatience();
    ServerPatience(const ServerPatience&) = delete;
    ServerPatience& operator=(const ServerPatience&) = delete;

private:
    std::optional<std::chrono::seconds> previous_;
};

/// The stock `cvs` program, on one connection and in one folder. It cannot ask the user anything. A server that it
/// cannot reach is noted (`net::LastUnreachable`).
class Client {
public:
    Client(std::string_view connection, std::string_view password, std::string_view folder, Words globalOptions,
           Transcript& transcript);

    const std::string& Folder() const { return folder_; }
    /// The path of a file in that folder.
    std::string PathOf(std::string_view name) const;

    /// Runs a command whatever comes of it. Its errors go to the transcript, in the words that the library knows.
    ProcessResult Try(const StockCommand& command);
    /// The same, but gives the output and throws `StockFailure`.
    std::string Capture(const StockCommand& command);
    /// The same, but the output goes to the transcript, even after a failure.
    void Run(const StockCommand& command);

    void Print(std::string_view text) { transcript_.output += text; }

    /// Asks the server whether it admits the user, and throws `StockFailure` if not.
    void LogIn();

private:
    bool UsesPassword() const;
    std::string PasswordFile();
    ProcessResult Start(const StockCommand& command, std::string_view input);
    void NoteReach(const std::string& root, const ProcessResult& result);

    std::string connection_;
    std::string password_;
    std::string folder_;
    Words globalOptions_;
    Transcript& transcript_;
    Scratch secrets_;
    bool loggedIn_ = false;
};

}  // namespace orvane::cvs
