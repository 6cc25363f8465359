/*
 * Sends documents through writing and reading, and feeds the parser hand-written, damaged and
 * foreign bytes. The central distinction is between errors that condemn a file for good and those
 * that may pass, as IsPermanentError tells them. Scrambled values depend on a key in the machine
 * hive, so the fixture's TestHome supplies the registry as well as the folder for the file.
 */
#include "platform/Xml.h"

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "platform/Strings.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

class Xml : public ::testing::Test {
protected:
    static XmlElement Login(std::string_view password) {
        XmlElement root("XML");
        root.SetAttribute("enc", 0).AddEncoded("Password", password);
        return root;
    }

    TestHome home;
    const std::string path = home.Path("ORVANE.stp");
};

TEST_F(Xml, AwkwardValuesComeBackByteForByte) {
    // Among these are line ends that XML parsers normally change, the end mark of a CDATA section,
    // bytes that are not UTF-8, and a scrambled value spoilt by an added "x", which must come back
    // as plain text.
    for (const std::string& value : {""s, " "s, "Sat Dec 26 08:04:34 2026\n"s, "a\tb\r\nc\rd"s, "<&>\"'&amp;"s,
                                     "]]>]]>"s, "caf\xE9 caf\xC3\xA9 \x01"s, EncriptStr("typed by hand") + "x"}) {
        XmlElement root("XML");
        XmlElement& vars = root.Add("y:04");
        vars.AddValue("Value", value);
        vars.AddText("Text", value);
        vars.AddEncoded("tc:01", value);

        ASSERT_TRUE(WriteXmlFile(path, root));
        const XmlResult read = ReadXmlFile(path);
        ASSERT_EQ(read.root, root) << Content(path);
        for (const XmlElement& child : read.root->Find("y:04")->Children()) EXPECT_EQ(child.GetData(), value);
        EXPECT_EQ(FormatXml(*read.root), Content(path));
    }
}

TEST_F(Xml, EveryDocumentEndsSoThatALogCanBeAppendedTo) {
    EXPECT_THAT(FormatXml(XmlElement("XML")), EndsWith("</XML>\r\n"));
    EXPECT_THAT(FormatXml(Login("secret")), EndsWith("</XML>\r\n"));
}

TEST_F(Xml, HandWrittenFormsAreRead) {
    // A byte order mark and a comment come before the root. The text is split over two CDATA
    // sections, "a]]" and ">b", which join to "a]]>b".
    const XmlResult read = ParseXml("\xEF\xBB\xBF<!-- note --><XML>\n<Users><User name='ann' "
                                    "site='2'>\n<Text>\n<![CDATA[a]]]]><![CDATA[>b]]></Text>"
                                    "</User></Users><User name='joe'><Size>4294967295 bytes</Size></User></XML>");
    ASSERT_TRUE(read.root);
    // The search covers all depths: ann is inside Users, joe directly below the root.
    const std::vector<const XmlElement*> users = read.root->FindAll("User");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->GetData(), "ann");
    EXPECT_EQ(users[0]->AttributeAt(1), "2");
    EXPECT_EQ(users[0]->Find("Text")->GetData(), "a]]>b");
    EXPECT_EQ(users[1]->Attribute("site"), "");
    // The number is read up to the first character that is no digit; this one is the largest of 32
    // bits without a sign.
    EXPECT_EQ(users[1]->Find("Size")->GetNumber(), 4294967295);

    // UTF-16, low byte first, with its byte order mark.
    EXPECT_EQ(ParseXml("\xFF\xFE<\0A\0/\0>\0"s).root, XmlElement("A"));
}

TEST_F(Xml, TheRootsFlagUnscramblesUnmarkedValues) {
    const XmlResult read =
        ParseXml(Concat("<XML enc='1'><User val='", EncriptStr("ann"), "'/><Host>here</Host></XML>"));
    ASSERT_TRUE(read.root);
    EXPECT_EQ(read.root->Find("User")->GetData(), "ann");
    // Plain text under the flag stays as it is.
    EXPECT_EQ(read.root->Find("Host")->GetData(), "here");
}

TEST_F(Xml, DamageIsToldFromAnotherFormat) {
    std::string deep;
    // Correctly closed, but so deep that following it by recursion could exhaust the stack; it is
    // reported as damaged.
    for (int level = 0; level < 100'000; ++level) deep += "<a>";
    for (int level = 0; level < 100'000; ++level) deep += "</a>";
    const std::pair<std::string, XmlError> cases[] = {
        {"", XmlError::Damaged},
        {"\0\0\0\0"s, XmlError::Damaged},
        {"<XML><Vars>", XmlError::Damaged},
        {"<XML></xml>", XmlError::Damaged},
        {deep, XmlError::Damaged},
        {"\x1D\x01\0\0"s, XmlError::NotXml},
        {"<\x01\0\0"s, XmlError::NotXml},
        {"plain words", XmlError::NotXml},
    };
    for (const auto& [bytes, error] : cases) {
        const XmlResult read = ParseXml(bytes);
        EXPECT_FALSE(read.root);
        EXPECT_EQ(read.error, error) << bytes.substr(0, 20);
        EXPECT_TRUE(IsPermanentError(read.error));
    }
}

TEST_F(Xml, AFileThatMayBeGoodIsNeverCalledBad) {
    EXPECT_EQ(ReadXmlFile(path).error, XmlError::NotFound);
    EXPECT_FALSE(IsPermanentError(ReadXmlFile("\\\\offline\\share\\ORVANE.stp").error));

    ASSERT_TRUE(WriteXmlFile(path, Login("secret")));
    EXPECT_THAT(Content(path), Not(HasSubstr("secret")));
    // The file is intact, but its password cannot be unscrambled with this key. No root is
    // returned, yet the error is not permanent, since the right key may come back.
    ProductKey(Hive::Machine).SetString(ScrambleKeyValue, "another key");
    const XmlResult read = ReadXmlFile(path);
    EXPECT_FALSE(read.root);
    EXPECT_FALSE(IsPermanentError(read.error));
}

TEST_F(Xml, AFailedWriteKeepsTheOldDocument) {
    ASSERT_TRUE(WriteXmlFile(path, Login("old")));
    // Made after the first write, so only the second one fails.
    const DiskFault full("ORVANE");
    EXPECT_FALSE(WriteXmlFile(path, Login("new")));
    EXPECT_EQ(ReadXmlFile(path).root, Login("old"));
}

}  // namespace
}  // namespace orvane::test
