#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "platform/FileSeam.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/ReplySlot.h"
#include "platform/Seam.h"
#include "runners/rcs/Runner.h"
#include "tests/runners/Replies.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// A file system that makes no file without a name, for as long as it lives.
struct NoUnnamedFiles : FileSeam {
    bool TakesUnnamedFiles(std::string_view) override { return false; }
    Installation<FileSeam> installation{*this};
};

/// A work file, a repository folder, the runner and, to compare with, the stock program.
class RcsRunner : public testing::Test {
protected:
    using Words = std::vector<std::string>;

    RcsRunner() { files::CreateDirectory(home.Path("repository")); }

    int Run(Words words, const std::string& user = "ann") const {
        words.insert(words.end(), {user, suffix});
        return rcs::Run(JoinParameters(words));
    }

    /// Runs a command on the work file and the archive.
    int OnPair(Words words, const std::string& user = "ann") const {
        words.insert(words.end(), {work, archive});
        return Run(words, user);
    }

    int Lock(const std::string& line = "", const std::string& user = "ann") const {
        return Run({"rcs", "-q", "-l" + line, "-M", archive}, user);
    }

    /// Checks in `text` as the library would, and keeps the lock.
    void Commit(const std::string& text, const std::string& revision = "", const std::string& user = "ann") const {
        Put(work, text);
        ASSERT_EQ(OnPair({"ci", "-q", "-l", "-m<>", "-sExp", "-f" + revision, "-t-"}, user), 0);
    }

    /// The text that "co" gives with these options, or "<failed>".
    std::string Retrieve(Words options) const {
        const std::string output = home.Path("output\\retrieved");
        options.insert(options.begin(), {"co", "-q", "-f", "-O" + output});
        return OnPair(options) == 0 ? Content(output) : "<failed>";
    }

    /// The reply of "status" or "brstatus".
    std::optional<Replies> Query(const std::string& command, Words words) const {
        const ReplySlot slot(R"(\\.\mailslot\orvane\stxt)");
        words.insert(words.begin(), {command, archive, slot.Name()});
        if (Run(words) != 0) return std::nullopt;
        return Replies(slot.Reply());
    }

    runners::Revision Head(const std::string& branch = "") const {
        std::optional<Replies> reply = Query("status", {branch});
        return reply ? reply->Head() : runners::Revision{.number = "<failed>"};
    }

    runners::History Log() const {
        EXPECT_EQ(Run({"log", archive, home.Path("records"), "Y"}), 0);
        return Replies(Content(home.Path("records"))).Log();
    }

    /// The output of the stock program on the archive, in the work file's folder.
    std::string Stock(Words words, const std::string& user = "ann") const {
        words.insert(words.end(), {"-x" + suffix, OnHost(archive)});
        const ProcessResult result = RunProgram(
            {.program = "rcs", .arguments = words, .folder = home.Path(), .environment = {{"LOGNAME", user}}});
        EXPECT_EQ(result.status, 0) << testing::PrintToString(words) << ": " << result.errors;
        return result.output;
    }

    TestHome home;
    std::string suffix = ",v";
    std::string work = home.Path("plan.txt");
    std::string archive = home.Path("repository\\plan.txt,v");
};

}  // namespace orvane::test
