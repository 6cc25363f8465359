/*
 * Sets up a project whose archives are kept by CVS and drives it in-process, through RCSFile and
 * CvsUtils. SetUp registers the project with a connection to the test's server and checks it out
 * as ann. Helpers then add and revise files, while the Stock functions read the repository with
 * the plain `cvs` client as an independent witness. ActAs moves the test to another user.
 */
#pragma once

#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/PathUtils.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

/// The project "Contracts" in the module "mod", with exclusive locks, checked out at ann's workstation.
class CvsProject : public testing::Test {
protected:
    using Mode = CvsUtils::ServerMode;
    using enum OperationReturnState;

    static constexpr std::string_view Name = "Contracts";

    explicit CvsProject(Mode mode = Mode::Pserver) : server(mode) {}

    void SetUp() override {
        // The login has to be known before the connection is validated and the module is checked
        // out.
        server.RememberLogin("ann");
        CvsUtils connection = server.Connection("mod");
        ASSERT_TRUE(connection.ValidCvsProject()) << user.Transcript();
        TestRepository::AddAltProject(Name, connection.GetDisplayRep(), Work(), [&](ProjectPrm& prm) {
            prm.cvs = connection;
            prm.SetRepositoryImplementation(RepositoryImplementation::Cvs);
            prm.workingMode = WorkingMode::ExclusiveLocks;
        });
        ASSERT_EQ(CvsUtils::DoPrjCo(Project()), Success) << user.Transcript();
        // Drops what setup said, so that a test's transcript holds only its own dialogue.
        user.Clear();
    }

    // Looked up by name at each call, so that no reference is kept across the restart in ActAs.
    static ProjectData& Project() { return TestRepository::Project(Name); }
    static CvsUtils& Connection() { return Project().prm.cvs; }
    static std::string Work(std::string_view relative = {}) { return JoinPath("C:\\Work\\mod", relative); }

    /// Moves to a user's workstation, where the project is checked out if it was not yet.
    void ActAs(const std::string& name) {
        repository.ActAs(name);
        server.RememberLogin(name);
        repository.Restart();
        // Anything but Failure will do, since the user may have the project checked out already.
        ASSERT_NE(CvsUtils::DoPrjCo(Project()), Failure) << user.Transcript();
    }

    /// The record of a branch whose tag is "B_" and its name.
    static MilestoneData Branch(std::string_view name) {
        MilestoneData branch;
        branch.Reset(Project());
        branch.name = name;
        branch.type = MilestoneData::Type::Branch;
        // The tag is derived from the name, so this must follow its assignment: "Draft" gives
        // "B_Draft".
        branch.CalcBranchSymName();
        return branch;
    }

    static RCSFile Open(std::string_view relative) {
        RCSFile file(Work(relative));
        file.UpdateStatus(false);
        return file;
    }

    RCSFile Add(std::string_view relative, std::string_view content) {
        Put(Work(relative), content);
        RCSFile file = Open(relative);
        // EXPECT and not ASSERT, which can only be used in functions that return void.
        EXPECT_EQ(file.Create(), Success) << CvsUtils::GetLastError() << user.Transcript();
        return file;
    }

    void Revise(RCSFile& file, std::string_view content, std::string_view message = "Revised") {
        // The lock comes before the new text, as locking can refresh the work file.
        ASSERT_NE(file.SetLock(true, true), Failure) << CvsUtils::GetLastError();
        Put(file.WorkFileName(), content);
        ASSERT_EQ(file.CheckIn({.message = message}), Success) << CvsUtils::GetLastError() << user.Transcript();
    }

    std::string Retrieved(RCSFile& file, std::string_view revision) {
        const std::string output = repository.Path("retrieved");
        // A failed retrieval yields a text that shows up in the caller's comparison.
        return Succeeded(file.RetrieveRevision(revision, output)) ? Content(output) : "<failed>";
    }

    std::string StockLog(std::string_view relative) const {
        // `rlog` needs no work folder; names may be given with backslashes.
        return server.Stock({"rlog", "mod/" + ToSlashes(relative)});
    }
    std::string StockText(std::string_view relative) const {
        return server.Stock({"co", "-p", "mod/" + ToSlashes(relative)});
    }

    CvsRepository server;
    ScriptedUser user;
    TestRepository repository{{.withProject = false}};
};

/// The same, once on a local repository and once through the server.
class CvsEitherWay : public CvsProject, public testing::WithParamInterface<CvsUtils::ServerMode> {
protected:
    CvsEitherWay() : CvsProject(GetParam()) {}
};

}  // namespace orvane::test
