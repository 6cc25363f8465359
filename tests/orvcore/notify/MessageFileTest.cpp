/*
 * Tests how messages are appended to an XML queue file and read back, also after an interrupted
 * write or a failed one. The fixture's message is full of characters that XML or a format string
 * would treat specially, and most tests compare whole messages with it.
 */
#include "orvcore/notify/MessageFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::SizeIs;

class MessageFiles : public testing::Test {
protected:
    MessageFiles() {
        message.projectName = "R&D <\"1\">";
        message.fileNames = {"C:\\R&D.txt (1.1)", "C:\\\"b\".txt (1.2)"};
        message.action = "CheckIn";
        // Holds the end mark of a CDATA section, closing tags of the file's own format and printf
        // codes, all of which must come back as plain text.
        message.description = "100%s ]]> </Message>\r\n</XML> %d";
        message.attachments = {"C:\\Attach\\R&D_Diff.htm"};
        message.userName = "ann";
        message.sendRetry = 2;
        // The time is above 2,147,483,647, the largest signed 32-bit number, so narrowing it would
        // show in the comparison.
        clock.StopAt(message.time = 3'000'000'000);
    }

    std::vector<EmailMsg> Messages() const {
        std::vector<EmailMsg> messages;
        // Throws if the file can't be parsed, so a damaged file fails the test and isn't taken for
        // an empty one.
        const XmlElement root = file.Load().root.value();
        for (const XmlElement& element : root.Children()) messages.push_back(MessageFile::GetMessageData(element));
        return messages;
    }

    TestClock clock;
    TestRepository repository;
    // Uses the repository's path, so it has to be declared after it.
    MessageFile file{repository.Path("queue.xml"), MessageFile::Kind::Queue};
    EmailMsg message;
};

TEST_F(MessageFiles, BothFormsGiveBackEveryField) {
    // Too short to be worth keeping: these 50 bytes are replaced by a new file, while the 200
    // foreign bytes in the last test are left alone.
    Put(file.Path(), std::string(50, 'x'));
    ASSERT_TRUE(file.PutMessage(message) && file.PutMessage(message));
    EXPECT_THAT(Messages(), ElementsAre(message, message));
    EXPECT_THAT(Content(file.Path()),
                AllOf(HasSubstr("<UsrName val=\"ann\""), HasSubstr("<File name="),
                      HasSubstr("<Message>\n<UsrName value=\"ann\"/>\n"), EndsWith("</XML>\r\n")));

    message.description = "one\ntwo";
    file.PutMessage(message);
    EXPECT_EQ(Messages().back().description, "one\r\ntwo");
}

TEST_F(MessageFiles, AnAppendTornAtAnyByteCostsOnlyItsOwnMessage) {
    file.PutMessage(message);
    const std::string before = Content(file.Path());
    file.PutMessage(message);
    const std::string after = Content(file.Path());

    // An append begins by overwriting the closing "</XML>" and its line end, 8 bytes in all. Each
    // round lays the first bytes of the new content over the old file, as if the write had stopped
    // there. The loop ends one byte short of a complete "</Message>", the point from which the
    // second message would count.
    for (std::size_t written = before.size() - 8; written < after.rfind("</Message>") + 10; ++written) {
        files::Write(file.Path(), after.substr(0, written) + before.substr(std::min(written, before.size())));
        ASSERT_THAT(Messages(), ElementsAre(message)) << written;
    }
    // The file is still torn from the last round, and the next append has to clear the remains
    // away.
    ASSERT_TRUE(file.PutMessage(message));
    EXPECT_THAT(Messages(), ElementsAre(message, message));
}

TEST_F(MessageFiles, AFileThatCannotBeAppendedToIsLeftAsItIs) {
    file.PutMessage(message);
    files::SetReadOnly(file.Path(), true);
    EXPECT_FALSE(file.PutMessage(message));
    files::SetReadOnly(file.Path(), false);
    {
        // The fault lasts only until the brace closes, so the file can be read again below.
        const DiskFault full("queue.xml");
        EXPECT_FALSE(file.PutMessage(message));
    }
    EXPECT_THAT(Messages(), SizeIs(1));

    const std::string foreign(200, 'x');
    Put(file.Path(), foreign);
    EXPECT_FALSE(file.PutMessage(message));
    EXPECT_EQ(Content(file.Path()), foreign);
}

}  // namespace
}  // namespace orvane::test
