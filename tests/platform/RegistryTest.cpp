/*
 * Tests the registry, which is kept as one text file per hive, and the scrambling of stored text.
 * Most tests write through a RegKey, then compare both the values read back and the exact bytes of
 * the file. Some change the file directly between two calls, so the keys must follow what is on
 * disk. Forked children act as other processes and DiskFault as a full disk. The scrambling takes
 * its key from the machine hive, which is why those tests need a TestHome as well.
 */
#include "platform/Registry.h"

#include <array>
#include <thread>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/HiveContent.h"
#include "platform/Host.h"
#include "platform/Scramble.h"
#include "platform/Strings.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A hive's file as the writer writes `body`.
std::string Written(std::string_view body) {
    return Concat(HiveContent::OpeningLine, "\n", body, HiveContent::ClosingLine, "\n");
}

class Registry : public testing::Test {
protected:
    // Must stay the first member: members are made in the order of declaration, and userFile is
    // derived from it.
    TestHome home;
    RegKey user = ProductKey(Hive::User);
    std::string userFile = home.Path("home\\user.registry");
};

TEST_F(Registry, AnyBytesSurviveInNamesAndValues) {
    // Holds characters that the file's own syntax uses, line ends, outer blanks, a byte that is
    // not UTF-8 and something that looks like an escape. The s suffix keeps the NUL, which would
    // otherwise end the string.
    const std::string awkward = " a]\"=\"%41\r\n[b\t\0\xFF "s;
    const RegKey key = user.SubKey("../../" + awkward);
    ASSERT_TRUE(key.SetString(awkward, awkward + "\\"));
    ASSERT_TRUE(key.SetString(UnnamedValue, ""));
    ASSERT_TRUE(key.SetBinary("bytes", awkward));
    ASSERT_TRUE(key.SetInt("mirror", -1));

    EXPECT_EQ(key.FindString(awkward), awkward + "\\");
    EXPECT_EQ(key.FindString(UnnamedValue), "");
    EXPECT_EQ(key.FindBinary("BYTES"), awkward);
    EXPECT_EQ(key.GetInt("mirror"), -1);
    // A value of another type counts as absent, so the default comes back rather than "-1" as
    // text.
    EXPECT_EQ(key.GetString("mirror", "another type"), "another type");
    EXPECT_TRUE(key.GetBool("absent", true));
    EXPECT_FALSE(ProductKey(Hive::Machine).Exists());
}

TEST_F(Registry, KeysFormATreeThatIgnoresCase) {
    // Writing to the subkey also makes its parent, "Plans". That first spelling stays, whatever
    // case later calls use.
    user.SubKey("Plans\\Old").SetBool("On", true);
    user.SubKey("PLANS").SetString("WorkFolder", "C:\\Plans");
    user.SubKey("Plans 2").SetString("WorkFolder", "C:\\Other");
    user.SubKey("plans").SetString("WORKFOLDER", "D:\\Plans");
    EXPECT_THAT(user.SubKeyNames(), ElementsAre("Plans", "Plans 2"));
    EXPECT_THAT(user.SubKey("plans").ValueNames(), ElementsAre("WorkFolder"));

    // Only the values of this key go; its subkey Old keeps its own.
    EXPECT_TRUE(user.SubKey("plans").DeleteAllValues());
    EXPECT_THAT(user.SubKey("plans").ValueNames(), IsEmpty());
    EXPECT_TRUE(user.SubKey("plans\\old").DeleteValue("on"));
    // A key outlives its last value.
    EXPECT_TRUE(user.SubKey("plans\\old").Exists());

    // Deleting takes the subkeys along. "Plans 2" begins with the same letters but is a key beside
    // this one, so it stays.
    EXPECT_TRUE(user.SubKey("plans").Delete());
    EXPECT_FALSE(user.SubKey("plans\\old").Exists());
    EXPECT_THAT(user.SubKeyNames(), ElementsAre("Plans 2"));
}

TEST_F(Registry, TheFileIsPrivateAndMayBeEditedByHand) {
    user.SetString("UserName", "ann");
    struct stat status {};
    ASSERT_EQ(stat(OnHost(userFile).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    EXPECT_EQ(Content(userFile),
              Concat(HiveContent::OpeningLine, "\n[SOFTWARE\\Varnholt\\Orvane]\n\"UserName\" = \"ann\"\n",
                     HiveContent::ClosingLine, "\n"));

    // Hand edits land after the closing line and still belong to the key above. They mix line
    // ends, leave a quote open, omit the blanks around "=" and end without a line break.
    files::Append(userFile, "# mine\r\n\"Typo\" = \"unclosed\n\"Tabs\"=4");
    EXPECT_EQ(user.GetInt("Tabs"), 4);
    user.SetInt("Tabs", 8);
    // A write keeps the lines it cannot interpret, with CRLF turned into LF.
    EXPECT_THAT(Content(userFile), HasSubstr("# mine\n\"Typo\" = \"unclosed\n"));
}

TEST_F(Registry, ADamagedFileIsKeptAsideAndWhatCanStillBeReadOfItStays) {
    ASSERT_TRUE(user.SetString("UserName", "ann"));
    ASSERT_TRUE(user.SubKey("Docs").SetString("WorkFolder", "C:\\Docs"));
    const std::string whole = Content(userFile);
    // Ends just inside the opening quote of the WorkFolder value, in the middle of a line.
    const std::string cut = whole.substr(0, whole.find("C:"));
    const std::string junk = "\"Noise\" = \"\x01\x02\xff\"\n";
    struct Case {
        std::string bytes;
        HiveContent::Damage damage;
        std::optional<std::string> workFolder;
    };
    const Case cases[] = {
        {cut, HiveContent::Damage::CutShort, std::nullopt},
        {whole.substr(0, whole.find('\n') + 1) + junk + whole.substr(whole.find('\n') + 1),
         HiveContent::Damage::ForeignBytes, "C:\\Docs"},
        // At a line end: what is gone is only told by the line that closes the hive.
        {whole.substr(0, whole.find("\"WorkFolder\"")), HiveContent::Damage::Unclosed, std::nullopt},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& damaged = cases[index];
        SCOPED_TRACE(index);
        // The same key object is used in every round, so it must notice that the file was
        // replaced.
        ASSERT_TRUE(files::Write(userFile, damaged.bytes));
        EXPECT_EQ(user.GetString("UserName"), "ann");
        EXPECT_EQ(user.SubKey("Docs").FindString("WorkFolder"), damaged.workFolder);
        EXPECT_FALSE(user.FindString("Noise"));

        // Copies are numbered from the second on: .damaged, .damaged.2, .damaged.3. An earlier
        // copy is not overwritten.
        const std::string kept = userFile + (index == 0 ? ".damaged" : Concat(".damaged.", std::to_string(index + 1)));
        ASSERT_FALSE(DamagedHives().empty());
        EXPECT_EQ(DamagedHives().back().file, HiveFilePath(Hive::User));
        EXPECT_EQ(DamagedHives().back().keptAs, OnHost(kept));
        EXPECT_EQ(DamagedHives().back().damage, damaged.damage);
        ASSERT_TRUE(user.SubKey("Docs").SetString("WorkFolder", "C:\\Docs"));
        // Setting the value brings back the full file byte for byte. In the second case the value
        // was never lost, yet the junk line must be gone.
        EXPECT_EQ(Content(userFile), whole);
        EXPECT_EQ(Content(kept), damaged.bytes);
    }
}

TEST_F(Registry, WhatAPersonWritesIsNoDamage) {
    // Without an opening line, only the last line can show a cut: an open quote or bracket there
    // is CutShort, while the same slip further up is a typo. A last line that merely lacks its
    // line break, such as "Tabs"=4, is complete.
    const std::pair<std::string, HiveContent::Damage> cases[] = {
        {"[Key]\n\"Tabs\"=4", HiveContent::Damage::None},
        {"[Key]\n# a note in Latin-1: caf\xe9", HiveContent::Damage::None},
        {"[Key]\n\"Typo\" = \"unclosed\n\"Tabs\" = 4\n", HiveContent::Damage::None},
        {"[Key]\n\"Path\" = \"C:\\Pro", HiveContent::Damage::CutShort},
        {"[Key]\n[SOFTWARE\\Varn", HiveContent::Damage::CutShort},
        {std::string("[Key]\n\"Path\" = \"\0\0\0\"\n"sv), HiveContent::Damage::ForeignBytes},
        {"", HiveContent::Damage::None},
        // A hive that opens as this build writes it is whole with the line that closes it, wherever that is.
        {Concat(HiveContent::OpeningLine, "\n[Key]\n\"Tabs\"=4\n"), HiveContent::Damage::Unclosed},
        {Concat(HiveContent::OpeningLine, "\r\n[Key]\r\n\"Tabs\"=4\r\n; end\r\n# added after it\n"),
         HiveContent::Damage::None},
        {Concat(HiveContent::OpeningLine, "\n; end\n[Key]\n\"Tabs\"=4\n"), HiveContent::Damage::None},
    };
    for (const auto& [text, damage] : cases) EXPECT_EQ(HiveContent::DamageOf(text), damage) << text;
    const std::string written = Concat(HiveContent::OpeningLine, "\n[Key]\n\"Tabs\" = 4\n; end\n");
    EXPECT_EQ(HiveContent::Parse(written).Format(), written) << "the marks became lines of a key";
}

TEST_F(Registry, AFullDiskStopsOnlyRealChanges) {
    user.SetString("UserName", "ann");
    const DiskFault full("registry");
    // Setting an equal value or deleting an absent one needs no write, so both succeed and the
    // fault is not met.
    EXPECT_TRUE(user.SetString("UserName", "ann"));
    EXPECT_TRUE(user.SubKey("absent").DeleteValue("absent"));
    EXPECT_FALSE(full.Struck());

    EXPECT_FALSE(user.SetString("UserName", "joe"));
    // After a failed write, reading must give what the file holds, not the value that was refused.
    EXPECT_EQ(user.GetString("UserName"), "ann");
    EXPECT_FALSE(user.SetHint("LastServerState", 0));
    EXPECT_EQ(user.GetInt("LastServerState", 1), 1);
}

TEST_F(Registry, AHintIsWrittenInPlaceAndNoOtherProcessMissesIt) {
    user.SetString("UserName", "ann");
    // This first call adds the line. Only the changes after it, between the one-digit values 0 and
    // 1, are expected to leave the file in place.
    ASSERT_TRUE(user.SetHint("LastServerState", 1));
    struct stat before {};
    ASSERT_EQ(stat(OnHost(userFile).c_str(), &before), 0);

    // The other process reads each value just before the next is written: within one tick of the kernel's clock.
    std::array<int, 2> toChild{}, toParent{};
    ASSERT_TRUE(pipe(toChild.data()) == 0 && pipe(toParent.data()) == 0);
    char signal = 0;
    // The child starts with a copy of all this process has read so far, so it gets the new values
    // only if it notices that the file changed.
    const pid_t child = fork();
    if (child == 0) {
        bool sawEach = true;
        for (const int expected : {0, 1}) {
            // The read stands before sawEach so that a missed value does not skip the wait. The
            // reply below is likewise sent in any case, or the parent would block.
            sawEach = read(toChild[0], &signal, 1) == 1 && sawEach && user.GetInt("LastServerState") == expected;
            sawEach = write(toParent[1], &signal, 1) == 1 && sawEach;
        }
        // _exit leaves without running the destructors and exit handlers the child shares with the
        // parent.
        _exit(sawEach ? 0 : 1);
    }
    for (const int value : {0, 1}) {
        EXPECT_TRUE(user.SetHint("LastServerState", value));
        ASSERT_EQ(write(toChild[1], &signal, 1), 1);
        ASSERT_EQ(read(toParent[0], &signal, 1), 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);

    struct stat after {};
    ASSERT_EQ(stat(OnHost(userFile).c_str(), &after), 0);
    // The same inode shows that the file was written in place and not replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Content(userFile),
              Written("[SOFTWARE\\Varnholt\\Orvane]\n\"LastServerState\" = 1\n\"UserName\" = \"ann\"\n"));
    for (const int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST_F(Registry, ProcessesAndThreadsWritingAtOnceLoseNoValue) {
    constexpr int Each = 50;
    const auto write = [&](const std::string& prefix) {
        for (int i = 0; i < Each; ++i) user.SetInt(prefix + std::to_string(i), i);
    };
    // The fork comes before the thread starts, since a child gets only the calling thread and
    // could inherit a lock that nobody is left to release.
    const pid_t child = fork();
    if (child == 0) {
        write("child");
        _exit(0);
    }
    std::thread thread(write, "thread");
    write("parent");
    thread.join();
    waitpid(child, nullptr, 0);
    // The prefixes keep the names distinct, so three writers of 50 must leave 150 values.
    EXPECT_EQ(user.ValueNames().size(), 3U * Each);
}

TEST_F(Registry, WritesHeldBackAreReadHereAndReachTheFilesTogetherAtTheEnd) {
    user.SetString("UserName", "ann");
    const std::string before = Content(userFile);
    const RegKey classes(Hive::Classes, "CLSID\\{7C1F}");
    const std::string classesFile = home.Path("home\\classes.registry");
    {
        const RegistryWrites together;
        ASSERT_TRUE(user.SetString("UserName", "joe"));
        ASSERT_TRUE(user.SetInt("displayIcon", 1));
        ASSERT_TRUE(user.SubKey("absent").DeleteValue("absent"));
        ASSERT_TRUE(classes.SetString(UnnamedValue, "Document Archive"));
        {
            // The end of an inner scope writes nothing; the file is still unchanged when it is
            // checked below.
            const RegistryWrites nested;
            ASSERT_TRUE(user.SetInt("loadOnStartup", 1));
        }
        // Within this process, reads already see the values held back.
        EXPECT_EQ(user.GetString("UserName"), "joe");
        EXPECT_EQ(user.GetInt("loadOnStartup"), 1);
        EXPECT_EQ(classes.GetString(UnnamedValue), "Document Archive");
        EXPECT_EQ(Content(userFile), before) << "others read what was there";
        EXPECT_FALSE(files::Exists(classesFile));
    }
    // Names are sorted without regard to case: displayIcon comes before UserName, though a capital
    // U is the smaller byte.
    EXPECT_EQ(
        Content(userFile),
        Written("[SOFTWARE\\Varnholt\\Orvane]\n\"displayIcon\" = 1\n\"loadOnStartup\" = 1\n\"UserName\" = \"joe\"\n"));
    EXPECT_EQ(Content(classesFile), Written("[CLSID\\{7C1F}]\n\"\" = \"Document Archive\"\n"));

    // A write that fails at the end leaves what was there.
    {
        const DiskFault full("registry");
        {
            const RegistryWrites together;
            // True only means that the change was accepted. The write is tried when the scope
            // ends, which must happen while the fault is still in place.
            EXPECT_TRUE(user.SetString("UserName", "bob"));
        }
        EXPECT_TRUE(full.Struck());
    }
    EXPECT_EQ(user.GetString("UserName"), "joe");
}

TEST_F(Registry, TheWebServerKeepsUserValuesInTheMachineKey) {
    const host::Identity desktop{host::CommandLine()};
    host::SetIdentity({"inetinfo.exe", true});
    ProductKey(Hive::User).SetInt("LastLockState", 7);
    // The identity holds for the whole process, so it is put back before the checks.
    host::SetIdentity(desktop);
    EXPECT_EQ(ProductKey(Hive::Machine).GetInt("LastLockState"), 7);
    EXPECT_FALSE(user.Exists());
}

TEST(Scramble, IsRepeatableSafeAsTextAndReversible) {
    const TestHome home;
    for (const std::string& text : {"x"s, "secret\tword"s, "\0\xFF<&>\r\n"s, std::string(5000, 'a')}) {
        const std::string stored = EncriptStr(text);
        // None of these characters needs escaping in XML or within quotes.
        EXPECT_THAT(stored, testing::MatchesRegex("[-_$A-Za-z0-9]+"));
        EXPECT_THAT(stored, Not(HasSubstr("secret")));
        EXPECT_EQ(stored, EncriptStr(text));
        EXPECT_EQ(DescriptStr(stored), text);
    }
    EXPECT_EQ(EncriptStr(""), "");
    // Text without the mark of scrambled text comes back as it is, so values typed by hand still
    // work.
    EXPECT_EQ(DescriptStr("typed in the clear"), "typed in the clear");
}

TEST(Scramble, AnotherKeyOrDamageGivesNothing) {
    const TestHome home;
    const std::string stored = EncriptStr("secret");
    // Lengthened, cut, with a character outside the alphabet, and the mark alone: each gives
    // nothing rather than wrong text.
    for (const std::string& damaged : {stored + "AAAA", stored.substr(0, 20), stored + "!", "$orv1$"s})
        EXPECT_EQ(DescriptStr(damaged), std::nullopt) << damaged;

    // The key is looked up again after this change: what was scrambled before can no longer be
    // read, while new text makes the round trip.
    ProductKey(Hive::Machine).SetString(ScrambleKeyValue, "our firm");
    EXPECT_EQ(DescriptStr(stored), std::nullopt);
    EXPECT_EQ(DescriptStr(EncriptStr("secret")), "secret");
}

}  // namespace
}  // namespace orvane::test
