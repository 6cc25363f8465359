#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "orvcore/util/text/PageTexts.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

/// The real sheets over a real repository, whose administrator is ann. Each `With...` restarts the library once the
/// sheet has closed, so that what a test reads afterwards came from disk.
class SheetFixture : public testing::Test {
protected:
    explicit SheetFixture(const TestRepository::Options& options = {}) : repository(options) {}

    void WithSheet(const std::function<bool()>& open, bool confirmed, const Act& act);
    /// Opens the sheet of a project at a page, and after `act` presses OK.
    void WithPage(std::string_view page, const Act& act, std::string_view project = TestRepository::ProjectName);
    /// `act` closes these itself.
    void WithNewProject(bool confirmed, const Act& act);
    void WithSystemSheet(bool confirmed, const Act& act);

    /// Presses a button that asks for the name of a new group.
    static void AddGroup(Window& window, std::string_view button, std::string_view name);
    /// Presses a report's button and gives its rows, with "|" between the cells.
    std::vector<std::string> Report(Window& window, std::string_view button);

    static ProjectPrm& Prm(std::string_view project = TestRepository::ProjectName) {
        return TestRepository::Project(project).prm;
    }

    TestClock clock;
    TestRepository repository;
    Screen screen;
    ScriptedUser user;
};

/// Stands for the options dialogs of the remote kinds, which have tests of their own.
struct ScriptedConnections : ConnectionDialogs {
    MOCK_METHOD(bool, EditCvs, (CvsUtils&, CvsOptionFields&), (override));
    MOCK_METHOD(bool, EditFtp, (FtpOptionFields&), (override));
    MOCK_METHOD(bool, EditInternet, (InternetOptionFields&), (override));
    MOCK_METHOD(bool, EditSourceSafe, (SourceSafeOptionFields&), (override));

    Installation<ConnectionDialogs> installation{*this};
};

}  // namespace orvane::test
