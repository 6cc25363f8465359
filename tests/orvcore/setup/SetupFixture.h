#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvcore/setup/RcsSetup.h"
#include "platform/Host.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// A workstation on which ann is logged on and no repository exists.
class BareWorkstation : public ::testing::Test {
protected:
    BareWorkstation();
    ~BareWorkstation() override;

    static RCSSetup& Loaded() { return RCSSetup::TheSetup(); }
    /// Unloads without saving, and loads as one of the product's programs does.
    static RCSSetup* Restart();
    /// Runs `steps`, expectations included, in a process that starts without a setup.
    static void InAnotherProcess(const std::function<void()>& steps);
    /// Puts a shell script where "`name`.exe" of the folder is looked for, and returns that Windows path.
    static std::string PutProgram(std::string_view folder, std::string_view name, std::string_view script);
    /// Replaces text in a file, as an editor would.
    static void Edit(const std::string& file, std::string_view from, std::string_view to);

    std::string Shared(std::string_view name) const { return root + "\\" + std::string(name); }

    TestHome home;
    TestClock clock;
    ScriptedUser user;
    const std::string root = home.Path("rep");
    const std::string master = Shared("ORVANE.stp");
};

/// The same, after ann has created a repository for several users and loaded it.
class LoadedSetup : public BareWorkstation {
protected:
    void SetUp() override;
};

}  // namespace orvane::test
