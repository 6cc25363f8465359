#pragma once

#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

using Right = UserGroup::GroupPermissions;

/// Ann's repository with the project "Docs". Joe is an ordinary user.
class ProjectTest : public testing::Test, protected TestRepository {
protected:
    static constexpr std::string_view FirstDefinition = "prj00001.vhq";

    /// Adds a central project as the programs do, and leaves judging the result to the test.
    bool TryAdd(std::string_view name, std::string_view workRoot) const {
        std::string error;
        return ProjectData::AddSubProject(name, workRoot, User(), nullptr, ProjectData::SaveAllOptions, true, false,
                                          error);
    }

    static MilestoneData Milestone(std::string_view name, MilestoneData::Type type = MilestoneData::Type::Milestone) {
        MilestoneData record;
        record.name = name;
        record.type = type;
        if (record.IsBranch()) record.CalcBranchSymName();
        return record;
    }
    static MilestoneData Branch(std::string_view name) { return Milestone(name, MilestoneData::Type::Branch); }

    /// Leaves the project to its administrators.
    static void KeepEveryoneOut(ProjectPrm& prm) {
        prm.SetPermissions(UserGroup::All, {});
        prm.inheritPermissions = false;
    }

    TestClock clock;
    ScriptedUser user;
};

}  // namespace orvane::test
