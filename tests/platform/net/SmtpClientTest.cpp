/*
 * Sends mail to a test server and checks both the result that the client returns and the mail that
 * the server took in. Each test starts from the fixture's mail to two recipients and changes only
 * what it is about. The server is declared before the client because the client is built from its
 * address.
 */
#include "platform/net/SmtpClient.h"

#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "tests/support/MailServer.h"

namespace orvane::test {
namespace {

using net::SmtpResult;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Smtp : public testing::Test {
protected:
    TestHome home;
    MailServer server;
    net::SmtpClient client{server.Host(), "localhost", {}};
    net::Mail mail{{"ann@a.test", {}}, {{"joe@a.test", {}}, {"sue@a.test", {}}}, "Plan", "text\n", {}};
};

TEST_F(Smtp, AnyTextArrivesAsItWasWrittenAndAddsNoHeader) {
    const std::string longLine(2000, 'x');
    // The line break would start a header of its own; it has to arrive as two spaces inside the
    // quoted name, and likewise in the subject.
    mail.from.name = "Ann \"A\\B\"\r\nBcc: eve@b.test";
    mail.to = {{"joe@a.test", "Jörg Müller"}};
    mail.subject = "Größenänderung über alle Verträge für Österreich\r\nBcc: eve@b.test";
    // A line with a lone dot ends the data in SMTP, and 2000 characters exceed the length it
    // allows for a line, so both need encoding on the way.
    mail.body = "one \n.\r\n.two = é\n" + longLine + "\n";

    for (const bool attach : {false, true}) {
        if (attach) mail.attachments = {{"R&D \"x\".htm", "text/html", "<p>\n.\n"}};
        ASSERT_EQ(client.Send(mail), SmtpResult::Sent);
        // The second round again expects exactly one mail, so Take also empties the server.
        // Without an attachment the last matcher looks for an empty text, which matches
        // everything.
        EXPECT_THAT(server.Take(),
                    ElementsAre(AllOf(HasSubstr("Envelope: ann@a.test > joe@a.test\n"), Not(HasSubstr("\nBcc")),
                                      HasSubstr(R"(From: "Ann \"A\\B\"  Bcc: eve@b.test" <ann@a.test>)"),
                                      HasSubstr("To: Jörg Müller <joe@a.test>"),
                                      HasSubstr("Subject: Größenänderung über alle Verträge für Österreich  Bcc"),
                                      HasSubstr("\none \r\n.\r\n.two = é\r\n" + longLine + "\r\n"),
                                      HasSubstr(attach ? "Attachment: R&D \"x\".htm text/html\n<p>\n.\n" : ""))));
    }
}

TEST_F(Smtp, ARefusedRecipientDoesNotKeepTheMailFromTheOthers) {
    server.Refuse("joe@a.test");
    // The result reports the refusal although the mail went out: the envelope names only sue,
    // while the header still lists both.
    EXPECT_EQ(client.Send(mail), SmtpResult::RecipientRefused);
    EXPECT_THAT(server.Take(),
                ElementsAre(AllOf(HasSubstr("> sue@a.test\n"), HasSubstr("To: joe@a.test, sue@a.test"))));
}

TEST_F(Smtp, TheResultNamesTheStageThatFailed) {
    // Each Refuse has to replace the one before, or the refused greeting would hide the later
    // stages.
    for (const auto& [stage, result] : {std::pair{"HELO", SmtpResult::GreetingRefused},
                                        {"MAIL", SmtpResult::NotAccepted},
                                        {"HANGUP", SmtpResult::NoReply},
                                        {"DATA", SmtpResult::DataRefused},
                                        {"END", SmtpResult::NotAccepted}}) {
        server.Refuse(stage);
        EXPECT_EQ(client.Send(mail), result) << stage;
    }
    server.Stop();
    EXPECT_EQ(client.Send(mail), SmtpResult::NoConnection);
    client.server = "no such host";
    EXPECT_EQ(client.Send(mail), SmtpResult::UnknownHost);
}

TEST_F(Smtp, AnAddressCannotCarryACommand) {
    mail.to.back().address = "sue@a.test>\r\nRCPT TO:<eve@b.test";
    // One bad address stops the whole mail, even for joe, whose address is fine.
    EXPECT_EQ(client.Send(mail), SmtpResult::InvalidAddress);
    EXPECT_THAT(server.Take(), IsEmpty());
}

}  // namespace
}  // namespace orvane::test
