#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Process.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// One user of the `orvane` program, with an Orvane home and a work folder of their own.
class Shell {
public:
    using Words = std::vector<std::string>;
    using Environment = std::map<std::string, std::optional<std::string>>;

    Shell(const Sandbox& sandbox, std::string user) : sandbox_(sandbox), user_(std::move(user)) {
        files::CreateDirectory(Path({}));
    }

    /// Runs `orvane` in the work folder, with `input` as all of its standard input.
    ProcessResult Run(const Words& words, const std::string& input = {}) const { return Start(Program, words, input); }
    /// Runs `orvane` in a folder below the work folder. Its output, and "FAILED" and the errors after a failure.
    std::string In(const std::string& folder, const Words& words) const {
        const ProcessResult result = Start(Program, words, {}, folder);
        return result.output + (result.Succeeded() ? "" : "FAILED " + result.errors);
    }
    /// The same, with all that it gives.
    ProcessResult RunIn(const std::string& folder, const Words& words) const {
        return Start(Program, words, {}, folder);
    }
    /// Runs a shell script there, in which "$0" is `orvane`.
    ProcessResult RunInShell(const std::string& script) const { return Start("sh", {"-c", script, Program}); }
    /// The output of a command that must succeed without a word on standard error.
    std::string Do(const Words& words) const {
        const ProcessResult result = Run(words);
        EXPECT_EQ(result.status, 0) << user_ << ": " << testing::PrintToString(words);
        EXPECT_EQ(result.errors, "");
        return result.output;
    }
    /// The output of a diff that must find differences, which it tells by its status.
    std::string Differs(const Words& words) const {
        const ProcessResult result = Run(words);
        EXPECT_EQ(result.status, 1) << user_ << ": " << testing::PrintToString(words) << ": " << result.errors;
        EXPECT_EQ(result.errors, "");
        return result.output;
    }
    /// The message of a diff that must fail.
    std::string DiffFails(const Words& words) const {
        const ProcessResult result = Run(words);
        EXPECT_EQ(result.status, 2) << user_ << ": " << testing::PrintToString(words);
        return result.errors;
    }
    /// The message of a command that must fail.
    std::string Refused(const Words& words) const {
        const ProcessResult result = Run(words);
        EXPECT_EQ(result.status, 1) << user_ << ": " << testing::PrintToString(words);
        return result.errors;
    }

    /// Runs `orvane` on a terminal of its own (see tests/peers/on_terminal.py), with `steps` such as "--expect",
    /// "Password",
    /// "--send", "\\x03". Its output is all that the terminal showed, and a last line "exit N".
    ProcessResult AtKeyboard(const Words& steps, const Words& words, const Environment& environment = {}) const {
        Words all{ORVANE_SOURCE_DIR "/tests/peers/on_terminal.py"};
        all.insert(all.end(), steps.begin(), steps.end());
        all.emplace_back("--");
        all.emplace_back(Program);
        all.insert(all.end(), words.begin(), words.end());
        return Start("/usr/bin/python3", all, {}, {}, environment);
    }

    const std::string& User() const { return user_; }
    std::string Path(const std::string& name) const {
        return sandbox_.Path(name.empty() ? user_ : user_ + "\\" + name);
    }
    std::string Read(const std::string& name) const { return Content(Path(name)); }
    void Write(const std::string& name, std::string_view text) const {
        Put(Path(name), text);
        files::SetReadOnly(Path(name), false);
    }

private:
    static constexpr const char* Program = ORVANE_BIN_DIR "/orvane";

    ProcessResult Start(const std::string& program, const Words& words, const std::string& input = {},
                        const std::string& folder = {}, const Environment& environment = {}) const {
        Command command;
        command.program = program;
        command.arguments = words;
        command.input = input;
        command.folder = Path(folder);
        command.environment = environment;
        command.environment["ORVANE_HOME"] = sandbox_.HostPath("homes/" + user_);
        command.environment["LOGNAME"] = user_;
        return RunProgram(command);
    }

    const Sandbox& sandbox_;
    std::string user_;
};

/// Ann and Joe, each at a terminal. `Start` gives them one project; Ann administers it.
class TwoTerminals : public testing::Test {
protected:
    void Start(const std::string& mode = "exclusive") {
        ann.Do({"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs", "--mode", mode});
        Admit(joe);
    }
    void Admit(const Shell& newcomer) {
        ann.Do({"user", "add", newcomer.User()});
        newcomer.Do({"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs"});
    }
    /// Ann adds a file and Joe checks it out.
    void Share(const std::string& name, std::string_view text) {
        ann.Write(name, text);
        ann.Do({"add", name});
        joe.Do({"checkout", name});
    }

    TestHome sandbox;
    Shell ann{sandbox, "ann"};
    Shell joe{sandbox, "joe"};
};

}  // namespace orvane::test
