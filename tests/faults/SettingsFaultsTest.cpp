// A full disk or a kill at every step of saving the setup, a project and the mail queue.

#include "orvcore/notify/EmailAction.h"
#include "tests/faults/Sweep.h"

namespace orvane::test {
namespace {

class Settings : public Sweep {
protected:
    /// `isSaved` is asked of a library that has just started.
    void SweepSave(const Operation& save, const std::function<bool()>& isSaved) {
        // Each round has to end in one of two states, the old setup or the new one, and a second
        // save must then succeed from either.
        Strike(save, [&](Told told) {
            // The struck save may have changed the objects in memory already. Without a restart
            // isSaved would find the change there and say nothing about the disk.
            repository.Restart();
            ASSERT_TRUE(RCSSetup::TheSetup().users.contains("joe"));
            ASSERT_TRUE(ProjectData::ProjectExists(TestRepository::ProjectName));
            // Success promises that the change is on disk. After a failure or a kill both outcomes
            // are allowed, as the strike may have come after the data was written.
            EXPECT_TRUE(told != Told::Success || isSaved());
            EXPECT_TRUE(save()) << "the retry fails: " << user.Transcript();
            repository.Restart();
            EXPECT_TRUE(isSaved());
        });
    }
};
// Three mishaps with two shares give six cases for each test. Share 0 strikes changes 0, 2, 4 and
// so on, share 1 strikes 1, 3, 5.
INSTANTIATE_TEST_SUITE_P(Each, Settings, Sweep::Cases(2), Sweep::CaseName);

TEST_P(Settings, SetupSave) {
    SweepSave(
        [] {
            // Indexing finds the entry if it is there already, so the retry can run the same code
            // again.
            RCSSetup::TheSetup().users["sue"].SetUserName("sue");
            return RCSSetup::TheSetup().SaveArchive(true);
        },
        [] { return RCSSetup::TheSetup().users.contains("sue"); });
}

TEST_P(Settings, ProjectSave) {
    // The group and the milestone exist before the sweep, so that isSaved can tell whether a
    // struck save lost older data.
    Configure([](ProjectPrm& prm) { prm.groups["Readers"].AddUser("joe"); });
    ann.Branch("Review", {});
    SweepSave(
        [] {
            ProjectData& project = TestRepository::Project();
            // The change is made to a copy, which reaches the project through AddSubProject.
            ProjectPrm prm = project.prm;
            prm.groups["Writers"].AddUser("ann");
            std::string error;
            return ProjectData::AddSubProject(std::string(TestRepository::ProjectName),
                                              std::string(TestRepository::WorkRoot), "ann", &prm,
                                              ProjectData::SaveAllOptions, true, false, error);
        },
        [] {
            ProjectData& project = TestRepository::Project();
            EXPECT_TRUE(project.MilestoneExists("Review"));
            EXPECT_TRUE(project.prm.groups.contains("Readers"));
            return project.prm.groups.contains("Writers");
        });
}

TEST_P(Settings, QueueAppend) {
    constexpr auto CheckedIn = UserGroup::GroupNotification::CheckIn;
    Configure([&](ProjectPrm& prm) {
        prm.groups["Readers"].AddUser("joe");
        prm.SetNotifications("Readers", {CheckedIn});
    });
    ann.Add("plan.txt", "one\r\n");
    const auto announce = [&](std::string_view description) {
        const std::vector<RCSFile*> files{&ann.Open("plan.txt")};
        return EmailAction().Write(files, CheckedIn, description);
    };
    const auto queued = [] {
        std::vector<std::string> descriptions;
        const XmlResult queue = MessageFile(EmailAction().GetLogFile(), MessageFile::Kind::Queue).Load();
        // A queue that cannot be read counts as empty, which the final comparison reports as lost
        // messages.
        if (!queue.root) return descriptions;
        for (const XmlElement& message : queue.root->Children())
            descriptions.push_back(MessageFile::GetMessageData(message).description);
        return descriptions;
    };
    // With one message in place, the sweep strikes an append to an existing queue, and the loss of
    // "first" would show.
    ASSERT_TRUE(announce("first"));
    Strike([&] { return announce("second"); },
           [&](Told told) {
               // If "second" is missing, the user must not have been told of success, and it is
               // sent again. If it is there, sending it again would put it in the queue twice and
               // fail the last comparison.
               if (queued() == std::vector<std::string>{"first"}) {
                   EXPECT_NE(told, Told::Success);
                   EXPECT_TRUE(announce("second"));
               }
               EXPECT_TRUE(announce("third"));
               EXPECT_THAT(queued(), testing::ElementsAre("first", "second", "third"));
           });
}

}  // namespace
}  // namespace orvane::test
