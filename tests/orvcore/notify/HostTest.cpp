/*
 * Runs the orvane program as a process of its own and checks which mails, queue entries and log
 * rows a series of commands leaves behind. The fixture's settings reach the program only through
 * what was saved, and its effects are read back from the mail server, the queue file and the event
 * log.
 */
#include "orvcore/notify/EventLog.h"
#include "platform/Process.h"
#include "tests/orvcore/notify/NotifiedProject.h"
#include "tests/support/MailServer.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

class Host : public NotifiedProject {
protected:
    /// Runs the program as Ann, and gives what it wrote to standard error.
    std::string Orvane(const std::vector<std::string>& words) const {
        Command command;
        command.program = ORVANE_BIN_DIR "/orvane";
        command.arguments = words;
        command.folder = repository.Work();
        const ProcessResult result = RunProgram(command);
        // Each command has to succeed. The result holds standard error alone, so an empty string
        // means that the program had nothing to complain about.
        EXPECT_EQ(result.status, 0) << result.errors;
        return result.errors;
    }

    // Leaves two locked files that differ from their first revision, so that the next check-in
    // makes 1.1 of both.
    void AddAndEdit() {
        for (const char* name : {"a.txt", "b.txt"}) Put(repository.Work(name), "one\r\n");
        Orvane({"add", "a.txt", "b.txt"});
        Orvane({"lock", "a.txt", "b.txt"});
        for (const char* name : {"a.txt", "b.txt"}) Put(repository.Work(name), "two\r\n");
    }
};

TEST_F(Host, OneCommandSendsOneMailAndLogsEveryFile) {
    const MailServer server;
    UseSmtp(server.Host());
    constexpr int State = StateInfo::BuiltInCount + 1;
    const std::string state = repository.Project().prm.states.order.at(State);
    Configure([&](ProjectPrm& prm) {
        // Every kind of event goes to the log here, where the base fixture chose check-ins only.
        prm.projLog = UserGroup::Notifications::All();
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal);
        prm.groups["Reviewers"].SetState(state, {UserGroup::GroupStateActions::Notify});
    });
    AddAndEdit();
    EXPECT_EQ(Orvane({"checkin", "-m", "Why", "-s", state, "a.txt", "b.txt"}), "");

    const std::vector<std::string> mails = server.Take();
    EXPECT_THAT(mails, Each(AllOf(HasSubstr("/a.txt (1.1)"), HasSubstr("/b.txt (1.1)"), HasSubstr("Why"))));
    // Three mails for two files: the plain one for Sue, the one with reports for Joe, and the one
    // about the new state. Each lists both files, so mail is grouped by command and not by file.
    EXPECT_THAT(mails, ElementsAre(HasSubstr("> sue@"), HasSubstr("b_Diff.htm"), HasSubstr("State changed to")));

    // This command and the next together add just one Lock row to the log.
    Orvane({"checkout", "-l", "a.txt"});
    Orvane({"lock", "a.txt"});
    Orvane({"unlock", "a.txt"});
    Orvane({"rename", "a.txt", "c.txt"});
    Orvane({"remove", "b.txt"});
    EventList events("Docs");
    events.InitList();
    std::string actions;
    for (const ItemId row : events.Items(std::nullopt)) actions += events.GetItemText(row, EventList::Action) + ",";
    EXPECT_EQ(actions, "Create,Create,Lock,Lock,Check In,Check In,Lock,Unlock,Rename,Delete,");
}

TEST_F(Host, ACheckInOnABranchNamesAndReportsItsOwnRevision) {
    Put(repository.Work("a.txt"), "one\r\n");
    Orvane({"add", "a.txt"});
    Orvane({"branch", "Draft"});
    Orvane({"switch", "Draft"});
    Orvane({"lock", "a.txt"});
    Put(repository.Work("a.txt"), "drafted\r\n");
    Orvane({"checkin", "a.txt"});

    const EmailMsg message = Queued().at(0);
    // The branch starts from 1.0, so its first revision is 1.0.1.1. The report must show the text
    // of that revision and not the one on the main line.
    EXPECT_THAT(message.fileNames, ElementsAre(testing::EndsWith("a.txt (1.0.1.1)")));
    EXPECT_THAT(Content(message.attachments.at(0)), HasSubstr("drafted"));
}

TEST_F(Host, WithNowhereToSendMailStaysQueuedAndNoNetworkLibraryIsLoaded) {
    AddAndEdit();
    EXPECT_EQ(Orvane({"checkin", "a.txt"}), "");
    // Makes the loader of glibc write each library it opens to standard error, which is what
    // Orvane returns. It's set only after the first check-in, whose output must be empty.
    const ScopedEnvironment loaderTrace("LD_DEBUG", "files");
    // Finding libc.so proves that the trace works; without that, the absence of libcurl would
    // prove nothing.
    EXPECT_THAT(Orvane({"checkin", "b.txt"}), AllOf(HasSubstr("libc.so"), Not(HasSubstr("libcurl"))));
    EXPECT_THAT(Queued(), SizeIs(2));
}

}  // namespace
}  // namespace orvane::test
