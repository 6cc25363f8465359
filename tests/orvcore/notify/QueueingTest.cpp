/*
 * Covers the way into the queue and the event log: what a check-in records, who is logged, and
 * what is kept when a lock, a disk fault, a damaged file or an exception gets in the way. Mail and
 * events are stored separately, so several tests check that one survives without the other. Two of
 * the fixtures stand in for a mail sender that throws and for a remote store.
 */
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "orvcore/notify/EventLog.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/MailTexts.h"
#include "platform/Strings.h"
#include "tests/orvcore/notify/NotifiedProject.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

class Queueing : public NotifiedProject {
protected:
    static std::size_t EventRows() {
        // A new list for each count, so that the rows come from the log and not from an earlier
        // reading.
        EventList events("Docs");
        events.InitList();
        return events.Items().size();
    }
};

TEST_F(Queueing, ACheckInListsFreshHeadsAndReportsOnTexts) {
    ann.Add("old.txt", "old\r\n");
    // Lets old.txt grow too old to count as just checked in. It's passed below together with a
    // null pointer and the null file, and none of them may add to the queue.
    clock.Advance(5001s);
    ann.Add("logo.bin", std::string("\0\1\2", 3));
    Configure([](ProjectPrm& prm) { prm.diffMode = ComparisonMode::Diff; });
    CheckIn({"R&D.txt", "sub\\R&D.txt", "make", "logo.bin"});
    RCSFile* stale[] = {&ann.Open("old.txt"), nullptr, &RCSFile::Null()};
    EmailAction().Write(stale, Event::CheckIn, {});

    ASSERT_THAT(Queued(), SizeIs(1));
    EXPECT_THAT(Queued()[0].fileNames,
                ElementsAre(repository.Work("R&D.txt (1.1)"), repository.Work("sub\\R&D.txt (1.1)"),
                            repository.Work("make. (1.1)"), repository.Work("logo.bin (1.1)")));
    // The binary file is listed in the mail but gets no report. The two files named R&D.txt would
    // share a report name, so the second gets a 0 appended. The chosen comparison mode gives .txt
    // reports where other tests see .htm.
    EXPECT_THAT(Reports(), ElementsAre("make_Diff.txt", "R&D_Diff.txt", "R&D_Diff0.txt"));
}

TEST_F(Queueing, OnlyChosenActionsOfUsersWhoMayViewTheLogAreLogged) {
    CheckIn({"plan.txt"});
    RCSFile* mine[] = {&ann.Open("plan.txt")};
    // Leaving out an action that the project doesn't log is a success, not a failure.
    EXPECT_TRUE(EmailAction().Write(mine, Event::Lock, {}));

    RCSFile* his[] = {&joe.Open("plan.txt")};
    EXPECT_TRUE(EmailAction().Write(his, Event::CheckIn, {}));
    // Joe's check-in is queued for mail, yet the only row in the log is still Ann's.
    EXPECT_THAT(Queued(), ElementsAre(Field(&EmailMsg::userName, "joe")));
    EXPECT_EQ(EventRows(), 1);
}

TEST_F(Queueing, AQueueHeldByAnotherProcessCostsTheMailButNotTheEvent) {
    MessageLock::Guard theirs{1s, false};
    const MessageLock held(theirs, EmailAction().GetLogFile(), MessageLock::Patience::None);
    // The lock on the queue is held, so the call fails and the report made for the mail is removed
    // again. The log has a lock of its own and still gets its row.
    EXPECT_FALSE(CheckIn({"plan.txt"}));
    EXPECT_THAT(Queued(), IsEmpty());
    EXPECT_THAT(Reports(), IsEmpty());
    EXPECT_EQ(EventRows(), 1);
}

TEST_F(Queueing, SimultaneousWritersLoseNoEvent) {
    EmailMsg event;
    event.AddFile("a.txt", "1.1");
    const MessageFile log = EventLogOf(repository.Project()).value();
    const auto write = [&] {
        // A guard of its own, as in another process.
        MessageLock::Guard guard{1ms, false};
        // Counts only messages that were really written and simply tries again when the lock is
        // taken. Two writers with 200 each must therefore give exactly 400 rows; fewer would mean
        // that one overwrote the other.
        for (int written = 0; written < 200;) {
            if (const MessageLock lock{guard, log.Path(), MessageLock::Patience::None})
                written += log.PutMessage(event);
        }
    };
    // Done before the second thread starts, so that neither writer finds the folder missing.
    ASSERT_TRUE(CreateFolderOfFile(log.Path()));
    std::thread other(write);
    write();
    other.join();
    EXPECT_EQ(EventRows(), 400);
}

TEST_F(Queueing, ANewLogIsOpenToAllWhoShareItsFolder) {
    using std::filesystem::perms;
    // Creates the archive folder, whose permissions are changed before the log exists. The log and
    // its lock file should then take over read and write for the group from 0770, without the
    // execute bits: 0660.
    ann.Add("plan.txt", "first\r\n");
    std::filesystem::permissions(OnHost(repository.Archive()), perms{0770});
    CheckIn({"plan.txt"});
    for (const char* name : {"eventLog.xml", "eventLog.lock"}) {
        EXPECT_EQ(std::filesystem::status(OnHost(repository.Archive(name))).permissions(), perms{0660}) << name;
    }
}

TEST_F(Queueing, ADamagedQueueIsSetAside) {
    CheckIn({"plan.txt"});
    const std::string path = EmailAction().GetLogFile();
    // Without this closing tag the file no longer parses. The pass must move it aside unchanged,
    // so that a new queue can start and nothing is lost.
    const std::string damaged = ReplaceAll(Content(path), "</FileList>", "");
    Put(path, damaged);
    Pass();
    EXPECT_FALSE(files::Exists(path));
    EXPECT_EQ(Content(ReplaceExtension(path, "cpb")), damaged);
}

TEST_F(Queueing, AnExceptionInAPassDoesNotBringBackWhatWasSent) {
    struct Failing : EmailBase {
        Failing() : EmailBase("mailLog.xml", MessageLock::actionMsgLock) {}
        bool Send(EmailMsg& message) override {
            // The first message counts as sent; the second breaks off the pass. The queue must be
            // written back without the first, or it would be mailed again next time.
            return message.description == "first" ? true : throw std::runtime_error("broken");
        }
    };
    CheckIn({"a.txt"}, "first");
    CheckIn({"b.txt"}, "second");
    Failing().Read();
    EXPECT_THAT(Queued(), ElementsAre(Field(&EmailMsg::description, "second")));
    EXPECT_THAT(Reports(), ElementsAre("b_Diff.htm"));
}

TEST_F(Queueing, AFailedResetKeepsTheRows) {
    CheckIn({"plan.txt"});
    EventList events("Docs");
    events.InitList();
    // The fault begins after the rows are loaded, so only the reset fails. The list must then keep
    // showing what the log still holds.
    const DiskFault readOnly("eventLog");
    user.Answer(Text::ConfirmResetLog, Yes);
    EXPECT_FALSE(events.Reset());
    EXPECT_THAT(events.Items(), SizeIs(1));
}

TEST_F(Queueing, TheLogOfAnInternetProjectIsItsServers) {
    CheckIn({"plan.txt"});
    struct Server : InternetStore {
        std::string GetEventLog(RemoteFolderParams&) override { return copy; }
        std::string copy;
    };
    Supplied<InternetStore, Server> server;
    server.implementation.copy = repository.Path("download");
    ProjectData& project = repository.Project();
    // The path is asked for while the project still counts as local. After the move the log can be
    // reached only through the server's download.
    files::Move(EventLogOf(project)->Path(), server.implementation.copy);
    project.prm.SetRepositoryImplementation(RepositoryImplementation::Internet);

    // Nothing is written from this side to a log that belongs to the server, so the count below
    // stays at the one row in the copy.
    EXPECT_FALSE(EmailBase::WriteLog(project, Queued().at(0)));
    EXPECT_EQ(EventRows(), 1);
}

}  // namespace
}  // namespace orvane::test
