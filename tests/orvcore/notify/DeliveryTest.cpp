/*
 * Follows queued mail to its recipients, by SMTP in one fixture and through a relay site in the
 * other, with test servers at the far end. Check-ins or state changes fill the queue and Pass
 * tries to send it. The tests then compare what the server took, what is still queued, which
 * reports are left and what the user was shown. A refusal has to be set before the pass it should
 * affect, and Take hands over only the mail that came in since the last call.
 */
#include "orvcore/notify/EmailState.h"
#include "orvcore/util/text/MailTexts.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/orvcore/notify/NotifiedProject.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MailServer.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// The mark in front and the line end behind make the match cover the whole address.
auto MailTo(const std::string& user) {
    return HasSubstr("> " + user + "@a.test\n");
}

// A receipt goes to Ann, who performed the action, and names the reason for the failure.
auto Receipt(const std::string& reason) {
    return AllOf(MailTo("ann"), HasSubstr("Subject: Unable to send email notification"), HasSubstr("- " + reason),
                 HasSubstr("Action Performed: CheckIn"));
}

class Delivery : public NotifiedProject {
protected:
    // Members are constructed before this body runs, so the server's address is already known
    // here.
    Delivery() { UseSmtp(server.Host()); }

    MailServer server;
};

TEST_F(Delivery, OneGroupGetsTheReportAndAnotherPlainMail) {
    // The second round would find leftovers of the first, such as mail sent twice or a report not
    // deleted. It also shows that the revision is that of the new check-in.
    for (const std::string revision : {"1.1", "1.2"}) {
        ASSERT_TRUE(CheckIn({"R&D.txt"}, "C:\\why\nand how"));
        Pass();
        const auto notification =
            AllOf(HasSubstr("From: ann@a.test\n"), HasSubstr("Subject: Orvane CheckIn - Project: Docs\n"),
                  HasSubstr("/R&D.txt (" + revision + ")\r\n\r\nDescription:\r\nC:\\why\r\nand how\r\n"));
        // Joe is in both groups but gets a single mail, the one with the attachment. The lone line
        // feed in the description arrives as a full line end, and the backslash stays as it is.
        EXPECT_THAT(server.Take(),
                    ElementsAre(AllOf(notification, MailTo("sue"), Not(HasSubstr("Attachment"))),
                                AllOf(notification, MailTo("joe"), HasSubstr("Attachment: R&D_Diff.htm text/html"),
                                      HasSubstr("added"))));
        EXPECT_THAT(Queued(), IsEmpty());
        EXPECT_THAT(Reports(), IsEmpty());
    }
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(Delivery, MailWaitsForAServerThatIsDownAndArrivesOnce) {
    server.Stop();
    CheckIn({"plan.txt"});
    // Ten failed passes only raise the retry count. The eleventh asks the user, and as the
    // question isn't answered with No, the mail stays queued and its count starts again from 0.
    for (int pass = 1; pass <= 10; ++pass) Pass();
    EXPECT_THAT(Queued(), ElementsAre(Field(&EmailMsg::sendRetry, 10)));
    EXPECT_THAT(user.Ids(), IsEmpty());

    Pass();
    EXPECT_THAT(user.Ids(), ElementsAre(471));
    EXPECT_THAT(user.LastText(), HasSubstr("\"Mail error: Unable to connect to server\""));
    EXPECT_THAT(Queued(), ElementsAre(Field(&EmailMsg::sendRetry, 0)));

    server.Restart();
    Pass();
    // The second pass must find nothing left to send, or the mails would appear twice below.
    Pass();
    EXPECT_THAT(server.Take(), ElementsAre(MailTo("sue"), AllOf(MailTo("joe"), HasSubstr("Attachment"))));
}

TEST_F(Delivery, AdministratorsHearOfMailThatWasRefusedOrGivenUp) {
    // One refused recipient doesn't hold up the others: Sue's mail goes out, and Ann gets a
    // receipt about Joe's.
    server.Refuse("joe@a.test");
    CheckIn({"plan.txt"});
    Pass();
    EXPECT_THAT(server.Take(), ElementsAre(MailTo("sue"), Receipt("Mail error: Invalid recipient address")));

    // With no retries allowed, the first failure already leads to the question.
    ProductKey(Hive::User).SetInt("MaxRetry", 0);
    server.Refuse("DATA");
    user.Answer(Text::KeepMailQueued, No);
    // The server accepts mail again as soon as the question appears. Otherwise the receipt that
    // follows the answer No would be refused as well.
    user.WhenShown(Text::KeepMailQueued, [&] { server.Refuse({}); });
    CheckIn({"plan.txt"});
    Pass();
    EXPECT_THAT(server.Take(), ElementsAre(Receipt("Mail error: The DATA command failed")));
    EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(Delivery, AnAddressWithALineBreakCountsAsMissing) {
    ProductKey(Hive::User).SetBool("ExtendedEmailAddr", true);
    // Sent as it stands, such an address would put RSET on a line of its own, where a mail server
    // reads it as a command.
    SetAddress("ann", "ann@a.test\r\nRSET");
    SetAddress("joe", "joe@a.test\nRSET");
    CheckIn({"plan.txt"});
    // While the server refuses every sender, no receipt can go out either, so the missing address
    // is shown on screen.
    server.Refuse("MAIL");
    Pass();
    EXPECT_THAT(user.LastText(), HasSubstr("- No email address defined for user 'joe'"));

    server.Refuse({});
    Pass();
    // With no usable address of her own, Ann appears as a name with a local default address. Joe
    // gets nothing.
    EXPECT_THAT(server.Take(), ElementsAre(AllOf(MailTo("sue"), HasSubstr("From: ann <orvane@localhost>"))));
}

TEST_F(Delivery, AQueueCannotMailOrDeleteAFileOutsideItsFolder) {
    CheckIn({"plan.txt"});
    const std::string queue = EmailAction().GetLogFile();
    Put(EmailBase::GetLogPath() + "secret", "secret");
    // The queue entry now names a file one folder up instead of its report. Joe's mail must go out
    // without it, and the file must survive, although a report is normally deleted once it's sent.
    Put(queue, ReplaceAll(Content(queue), "plan_Diff.htm", "../secret"));
    Pass();
    EXPECT_THAT(server.Take(), ElementsAre(MailTo("sue"), Not(HasSubstr("secret"))));
    EXPECT_TRUE(files::Exists(EmailBase::GetLogPath() + "secret"));
}

TEST_F(Delivery, MailOfAProjectThatStoppedNotifyingIsDropped) {
    CheckIn({"plan.txt"});
    // The check-in was queued while the groups still wanted mail. Their settings are looked up
    // again when the pass runs, so the message is dropped and not kept for later.
    Configure([](ProjectPrm& prm) {
        for (auto& [name, group] : prm.groups) group.SetNotifications({});
    });
    Pass();
    EXPECT_THAT(server.Take(), IsEmpty());
    EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(Delivery, APromotionMailsOnlyGroupsThatAskedForItsState) {
    constexpr int State = StateInfo::BuiltInCount + 1;
    Configure([](ProjectPrm& prm) {
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal);
        prm.groups["Reviewers"].SetState(prm.states.order.at(State), {UserGroup::GroupStateActions::Notify});
        prm.groups["Readers"].SetState(prm.states.order.at(State), {UserGroup::GroupStateActions::View});
    });
    // The last bar separates the name from the revision, so "a|b.txt|1.4" becomes a|b.txt with
    // revision 1.4. An entry without a bar is taken as a revision alone and listed under the name
    // ".".
    const std::string files[] = {"a|b.txt|1.4", "1.5"};
    // Neither a number outside the list of states nor a neighbouring state without a notified
    // group may queue anything.
    for (const int other : {-1, State - 1, 99}) EXPECT_FALSE(EmailState().Write(files, other, {}, "Docs"));
    EXPECT_FALSE(EmailState().Write(files, State, {}, "Unknown"));
    EXPECT_TRUE(EmailState().Write(files, State, {}, "Docs"));
    Pass();

    const std::string name = repository.Project().prm.StateEnumToName(State);
    // Readers may only view the state, so Sue gets no mail and Joe gets his through Reviewers.
    EXPECT_THAT(server.Take(),
                ElementsAre(AllOf(MailTo("joe"), HasSubstr("\r\na|b.txt (1.4)\r\n. (1.5)\r\n"),
                                  HasSubstr("Subject: Orvane State changed to '" + name + "' - Project: Docs\n"))));
}

TEST_F(Delivery, AFailedTestMailShowsItsCodeAndOffersTheDialogue) {
    const std::string log = EmailBase::GetLogPath() + "MailLog.txt";
    server.Refuse("HELO");
    EXPECT_FALSE(EmailAction().TestMail("joe"));
    EXPECT_THAT(user.Transcript(),
                AllOf(HasSubstr("Status: (3) HELO command was rejected"), HasSubstr("MailLog.txt'")));
    // The log keeps the dialogue with the server, with sent lines marked ">" and answers marked
    // "<".
    EXPECT_THAT(Content(log), AllOf(HasSubstr("> HELO localhost"), HasSubstr("< 550"), HasSubstr("Msg: (3) HELO")));

    server.Refuse({});
    EXPECT_FALSE(EmailAction().TestMail("nobody"));
    EXPECT_THAT(user.Transcript(), HasSubstr("(-1) Unknown"));
    EXPECT_TRUE(EmailAction().TestMail("joe"));
    EXPECT_THAT(user.LastText(), EndsWith("(0) Success"));
    EXPECT_THAT(server.Take(), ElementsAre(AllOf(MailTo("joe"), HasSubstr("Subject: Orvane Test Mail"))));
    // A successful test takes the log of the earlier failure away.
    EXPECT_FALSE(files::Exists(log));
}

class Relay : public NotifiedProject {
protected:
    // Naming a relay site is enough to switch from SMTP to the relay; no mail server is set here.
    Relay() { ProductKey(Hive::Machine).SetString("MailRelaySite", site.Host()); }

    MailServer site{MailServer::Kind::Relay};
};

TEST_F(Relay, TheReportIsUploadedAndItsFormGoesFirst) {
    const FtpServer ftp;
    ProductKey(Hive::Machine).SetString("MailRelayFtpServer", ftp.Host());
    CheckIn({"my plan.txt"}, "a+b c&d=~");
    Pass();

    EXPECT_THAT(Content(ftp.Path("my plan_Diff.htm")), HasSubstr("added"));
    // Builds the expected request. In the description "a+b c&d=~" the plus becomes %2b, the space
    // becomes a plus and the hex digits are lower case. The time ends in a bracketed zone offset,
    // whose minus sign stays while a plus is escaped, so the pattern allows both.
    const auto form = [&](const std::string& to, const std::string& attached) {
        return AllOf(StartsWith(Concat("/asp/SiteInc/SendMessageRcs.asp\nhttp://", site.Host(),
                                       "\napplication/x-www-form-urlencoded\nrcsTo=", to,
                                       "%40a.test&rcsFrom=ann%40a.test&rcsProject=Docs&rcsAction=CheckIn"
                                       "&rcsDesc=a%2bb+c%26d%3d%7e&rcsTime=")),
                     ContainsRegex("\\+%28(-|%2b)[0-9]{2}00%29&rcsFiles=%2f"),
                     EndsWith("my+plan.txt+%281.1%29&rcsUsrName=ann&rcsAttName=" + attached));
    };
    // The form with the report comes first, unlike over SMTP, where Sue's plain mail leads. Her
    // form leaves the attachment name empty.
    EXPECT_THAT(site.Take(), ElementsAre(form("joe", "my+plan_Diff.htm"), form("sue", "")));
    EXPECT_THAT(Queued(), IsEmpty());
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(Relay, AFailureKeepsTheMailAsksNothingAndIsNoSuccess) {
    ProductKey(Hive::User).SetInt("MaxRetry", 0);
    CheckIn({"plan.txt"});
    // Clearing the transcript first makes the exact comparison cover the pass as well: if it had
    // asked anything, the text would hold more than the result of the test mail. The queue must
    // still hold the same single mail each time.
    const auto expectFailure = [&](const std::string& status) {
        user.Clear();
        Pass();
        EXPECT_THAT(Queued(), SizeIs(1));
        EXPECT_FALSE(EmailAction().TestMail("joe"));
        EXPECT_EQ(user.Transcript(), "Email test performed.\nStatus: " + status + "\n");
    };
    site.Refuse("POST");
    expectFailure("(503) Unknown");
    site.Stop();
    expectFailure("(12029) The attempt to connect to the server failed");
    // Without the site's name there is no address to post to, and that is reported as a failure
    // too.
    ProductKey(Hive::Machine).DeleteValue("MailRelaySite");
    expectFailure("(12005) The URL is invalid");
    // The report has to stay as long as the mail that refers to it is waiting.
    EXPECT_THAT(Reports(), SizeIs(1));
}

}  // namespace
}  // namespace orvane::test
