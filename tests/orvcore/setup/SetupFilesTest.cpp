/*
 * Checks that the files of a repository outlast failed writes and damage. ReplaceKeepingBackup and
 * RestoreFromBackup handle single files, the setup's own load and save build on the same backups
 * for the master, users and repositories, and XMLParam does so for small parameter files. A
 * damaged file comes back from its backup with a message; if nothing can replace it, it stays
 * where it is, is named, and is not saved over. Tests damage files with Put and then load again.
 * Since reports are remembered, some tests call ForgetReports to get them anew.
 */
#include <algorithm>
#include <filesystem>

#include "orvcore/setup/SafeFile.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/setup/XmlParam.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "tests/orvcore/setup/SetupFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace ::testing;

TEST_F(BareWorkstation, ReplacingKeepsThePreviousContentAndAlwaysMovesTheTimeOn) {
    const std::string file = Shared("new\\a.stp");
    // With the clock standing still, the second replacement must set the time to 1'000'001, or
    // readers that compare times would miss it. Saving equal content leaves the time alone.
    clock.StopAt(1'000'000);
    EXPECT_EQ(ReplaceKeepingBackup(file, "one"), Replacement::Replaced);
    EXPECT_EQ(ReplaceKeepingBackup(file, "one"), Replacement::Unchanged);
    EXPECT_EQ(files::ModifiedTime(file), 1'000'000);
    EXPECT_EQ(Content(BackupName(file)), "one") << "a first save is its own backup";

    files::SetReadOnly(file, true);
    EXPECT_EQ(ReplaceKeepingBackup(file, "two"), Replacement::Replaced);
    EXPECT_EQ(files::ModifiedTime(file), 1'000'001);
    EXPECT_EQ(Content(Shared("new\\a.cpb")), "one");
    // The file and its backup are all that may remain; a leftover temporary file would make it
    // three.
    EXPECT_THAT(*files::List(Shared("new")), SizeIs(2));
}

TEST_F(BareWorkstation, WhoMayReadAFileDoesNotDependOnWhoSavedItLast) {
    using std::filesystem::perms;
    const std::string file = Shared("a.stp");
    const auto permissionsOf = [](std::string_view path) {
        return std::filesystem::status(OnHost(path)).permissions();
    };
    // A newly created file takes its permissions from the process's umask; with 022, for example,
    // 0666 becomes 0644. Both modes therefore have to be carried over from the old file, to the
    // new content, to the backup and to a restored file.
    for (const auto chosen : {perms{0640}, perms{0666}}) {
        Put(file, "old");
        std::filesystem::permissions(OnHost(file), chosen);
        ASSERT_EQ(ReplaceKeepingBackup(file, "new"), Replacement::Replaced);
        EXPECT_EQ(permissionsOf(file), chosen);
        EXPECT_EQ(permissionsOf(BackupName(file)), chosen);

        ASSERT_TRUE(RestoreFromBackup(file, true));
        EXPECT_EQ(permissionsOf(file), chosen);
    }
}

TEST_F(BareWorkstation, WhicheverStepOfAReplacementFailsTheFileIsWholeAndTheAnswerTrue) {
    const std::string file = Shared("a.stp");
    // Each round lets one more disk change through and fails all later ones, clean-up included:
    // with failing at 2, steps 0 and 1 succeed. The loop ends with the first round in which no
    // fault struck, so the number of steps need not be known here.
    for (int failing = 0;; ++failing) {
        Put(file, "old");
        int step = 0;
        const DiskFault fault([&](FileChange, std::string_view) { return step++ >= failing; });
        const Replacement outcome = ReplaceKeepingBackup(file, "new");
        EXPECT_EQ(Content(file), outcome == Replacement::Replaced ? "new" : "old") << "from step " << failing;
        if (!fault.Struck()) break;
    }
}

TEST_F(LoadedSetup, ATruncatedMasterIsSetAsideAndItsBackupLoads) {
    // Two saves make file and backup differ: the master says Central, its backup WorkSubFolder.
    // The value loaded below thus proves where it came from.
    for (const auto location : {RepLocation::WorkSubFolder, RepLocation::Central}) {
        Loaded().repLocation = location;
        ASSERT_TRUE(Loaded().SaveArchive(true));
    }
    // Keeps five characters of the tag, so the file ends in "<RepL".
    const std::string cut = Content(master).substr(0, Content(master).find("<RepLocation") + 5);
    Put(master, cut);

    ASSERT_TRUE(Restart());
    EXPECT_EQ(Loaded().repLocation, RepLocation::WorkSubFolder);
    EXPECT_EQ(Content(Shared("Recycled\\Invalid\\ORVANE.stp")), cut);
    EXPECT_THAT(user.Ids(), ElementsAre(Text::FileCameBack.id));
}

TEST_F(LoadedSetup, AnEditedMasterIsRefusedWithItsCode) {
    // These edits leave well-formed XML with an unacceptable value or tag. That is refused with a
    // code, and the master stays in place.
    struct Case {
        const char* from;
        const char* to;
        const char* code;
    };
    const std::string good = Content(master);
    for (const Case& edit :
         {Case{"<DateCheck val=\"", "<DateCheck val=\"0x", "#28520."},
          Case{"<SetupDate val=\"", "<SetupDate val=\"x", "#28521."}, Case{"<Version ", "<Other ", "#28523."},
          Case{"<Version val=\"", "<Version val=\"4294967295x", "#28523."},
          Case{"<Version val=\"", "<Version val=\"10100x", "#38600."}}) {
        Put(master, good);
        Edit(master, edit.from, edit.to);
        EXPECT_FALSE(Restart());
        EXPECT_THAT(user.LastText(), HasSubstr(edit.code));
        EXPECT_TRUE(files::Exists(master));
    }
}

// Bytes that are neither XML nor the start of an older build's file.
constexpr std::string_view Junk = "\x93\x07garbage\xff\x01 that no build ever wrote";

TEST_F(LoadedSetup, ADamagedMasterOfANewRepositoryComesBackFromItsFirstSave) {
    const std::string good = Content(master);
    // The master has been saved only once, so this works because a first save also writes the
    // backup. Each round must end with the same good content, ready to be damaged again.
    for (const std::string& damaged : {good.substr(0, 200), std::string(Junk)}) {
        Put(master, damaged);
        user.Clear();
        // The first load brings it back: a host that loads once must not fail.
        ASSERT_TRUE(Restart()) << user.Transcript();
        EXPECT_THAT(user.Ids(), ElementsAre(Text::FileCameBack.id)) << user.Transcript();
        EXPECT_THAT(user.Transcript(), AllOf(HasSubstr(OnHost(master)), HasSubstr("backup")));
        EXPECT_EQ(Content(Shared("Recycled\\Invalid\\ORVANE.stp")), damaged);
        EXPECT_EQ(Content(master), good);
    }
}

TEST_F(LoadedSetup, AMasterThatNothingCanReplaceStaysAndIsNamed) {
    const std::string backup = BackupName(master);
    const std::string good = Content(master);
    for (const std::string_view damaged : {std::string_view("<XML><Vars"), Junk}) {
        // The empty string stands for no backup at all; the other value is a backup as damaged as
        // the master. With two kinds of damage to the master this makes four cases.
        for (const char* damagedBackup : {"", "<XML><Vars"}) {
            if (*damagedBackup) {
                Put(backup, damagedBackup);
            } else if (files::Exists(backup)) {
                ASSERT_TRUE(files::Delete(backup));
            }
            Put(master, damaged);
            user.Clear();
            SetupXml::ForgetReports();  // As a new process does.
            // A host that keeps the reasons of its first load to itself loads again to show them.
            RCSSetup::FreeSetup();
            EXPECT_FALSE(RCSSetup::LoadSetup(false, false));
            EXPECT_FALSE(RCSSetup::LoadSetup(true, false));
            EXPECT_THAT(user.Transcript(), AllOf(HasSubstr(OnHost(master)), HasSubstr("damaged"),
                                                 Not(HasSubstr("No such file")), Not(HasSubstr("support"))))
                << damagedBackup;
            // Two loads ran, but the damage may be named only once, by either of the two messages.
            const auto named = std::ranges::count_if(user.Ids(), [](int id) {
                return id == Text::DamagedWithoutBackup.id || id == Text::BackupDamagedToo.id;
            });
            EXPECT_EQ(named, 1) << user.Transcript();
            EXPECT_EQ(Content(master), damaged);
            EXPECT_FALSE(files::Exists(Shared("Recycled\\Invalid\\ORVANE.stp")));
        }
    }
    Put(master, good);
}

TEST_F(LoadedSetup, AWorkstationWithTheWrongKeyMovesAndOverwritesNothing) {
    const std::string before = Content(master);
    // The fault lies with this workstation, not with the file. Setting the master aside as damaged
    // would take it away from everyone whose key is right.
    ProductKey(Hive::Machine).SetString(ScrambleKeyValue, "another");
    EXPECT_FALSE(Restart());
    EXPECT_EQ(Content(master), before);
    EXPECT_FALSE(files::Exists(Shared("Recycled\\Invalid")));
}

// Adds two users to the administrator ann. The quotes, angle brackets and line break in joe's
// record have to survive XML, and far differs from joe in the last argument, which decides below
// whether the password is kept.
class ThreeUsers : public LoadedSetup {
protected:
    void SetUp() override {
        LoadedSetup::SetUp();
        Loaded().users["joe"].SetParams("joe", "Joe \"J\" <Doe>", "two\r\nlines", "12", "joe@x.invalid", "s3cret", 0);
        Loaded().users["far"].SetParams("far", "", "", "", "", "elsewhere", 7);
        ASSERT_TRUE(Loaded().SaveArchive(true));
    }

    const std::string usersFile = Shared("VHUSERS.stp");
};

TEST_F(ThreeUsers, AUserLostWithADamagedListIsNamedAtTheLoadAndAtTheNextSave) {
    // The backup holds the list as it was before this save, so eve is the one user who is lost
    // with the file.
    ASSERT_TRUE(Loaded().AddRemoveUser("eve", true));
    const std::string list = Content(usersFile);
    // In name order eve comes before far, so her entry is still legible in the part that remains
    // and can be missed in the backup.
    Put(usersFile, list.substr(0, list.find("name=\"far\"")));

    ASSERT_TRUE(Restart());
    EXPECT_THAT(Loaded().users, Not(Contains(Key("eve"))));
    EXPECT_THAT(user.Transcript(), AllOf(HasSubstr(OnHost(usersFile)), HasSubstr("backup"), HasSubstr("eve")));

    user.Clear();
    ASSERT_TRUE(Restart());
    EXPECT_THAT(user.Transcript(), Not(HasSubstr("eve"))) << "only the load that brought it back tells";
    // The save writes a list without eve for the first time, which makes the loss final. Later
    // saves have nothing new to tell.
    ASSERT_TRUE(Loaded().AddRemoveUser("sue", true));
    EXPECT_THAT(user.Transcript(), HasSubstr("eve")) << "the first save without eve says so";
    user.Clear();
    ASSERT_TRUE(Loaded().AddRemoveUser("max", true));
    EXPECT_THAT(user.Transcript(), Not(HasSubstr("eve")));
}

TEST_F(ThreeUsers, RecordsSurviveButNoPasswordIsLegibleOrKeptForAnotherSite) {
    EXPECT_THAT(Content(usersFile), Not(HasSubstr("s3cret")));
    ASSERT_TRUE(Restart());
    const UserData& joe = Loaded().users.at("joe");
    EXPECT_EQ(joe.GetFullName(), "Joe \"J\" <Doe>");
    EXPECT_EQ(joe.GetDescription(), "two\r\nlines");
    EXPECT_EQ(joe.GetPhone() + joe.GetEmail() + joe.GetPassword(), "12joe@x.invalids3cret");
    // far stays in the list as a known user, but comes back without a password and cannot become
    // the current user.
    EXPECT_EQ(Loaded().users.at("far").GetPassword(), "");
    EXPECT_TRUE(Loaded().IsValidUser("far"));
    EXPECT_FALSE(Loaded().SetCurrentUser("far"));
}

TEST_F(ThreeUsers, AUsersFileThatCannotBeReadJustNowFailsTheLoad) {
    // A directory in its place makes the file present but unreadable. The load must fail: carrying
    // on without the list would let the next save write one that lacks these users.
    ASSERT_TRUE(files::Move(usersFile, Shared("away")) && files::CreateDirectory(usersFile));
    EXPECT_FALSE(Restart());
    EXPECT_THAT(user.LastText(), HasSubstr("#28526."));
}

TEST_F(ThreeUsers, OnlyWhenFileAndBackupAreLostDoTheAdministratorsRemainAlone) {
    ASSERT_TRUE(Loaded().AddRemoveUser("eve", true));
    Put(usersFile, std::string(100, '\0'));
    {
        // The backup is good but cannot be put back, and the load fails instead of going on with
        // the administrators alone. Once the disk is writable again, the same damage is repaired,
        // without eve, who was added after the backup.
        const DiskFault unwritable("/rep/");
        EXPECT_FALSE(Restart()) << "the backup could not be put back";
    }
    ASSERT_TRUE(Restart());
    EXPECT_THAT(Loaded().users, ElementsAre(Key("ann"), Key("far"), Key("joe")));

    ASSERT_TRUE(files::Delete(usersFile) && files::Delete(BackupName(usersFile)) && Restart());
    // Without file and backup the load still succeeds, and ann is known from elsewhere than the
    // users file.
    EXPECT_THAT(Loaded().users, ElementsAre(Key("ann")));
}

TEST_F(ThreeUsers, AWebLogOnSaysWhatIsWrong) {
    const auto complaint = [](std::string_view name, std::string_view password) {
        // The text starts out filled, so that a successful check has to empty it; an error text
        // and a refusal must go together.
        std::string error = "stale";
        const bool valid = Loaded().IsValidUser(name, password, error);
        EXPECT_EQ(valid, error.empty());
        return error;
    };
    // With both missing, the password is asked for first.
    EXPECT_EQ(complaint("", ""), "Please enter the password!");
    EXPECT_EQ(complaint("", "x"), "Please enter the username!");
    // The comparison minds case: the user is "joe".
    EXPECT_THAT(complaint("Joe", "s3cret"), HasSubstr("not an authorized user"));
    EXPECT_THAT(complaint("ann", "x"), HasSubstr("may not access projects from the Internet"));
    EXPECT_EQ(complaint("joe", "S3CRET"), "Invalid password for user 'joe'");
    EXPECT_EQ(complaint("joe", "s3cret"), "");
    EXPECT_FALSE(Loaded().IsValidUser("joe", "wrong"));
}

TEST_F(ThreeUsers, NeitherTheCurrentUserNorAnAdministratorCanBeRemoved) {
    Loaded().users["boss"] = UserData("boss", true);
    EXPECT_FALSE(Loaded().AddRemoveUser("ann", false));
    EXPECT_FALSE(Loaded().AddRemoveUser("boss", false));
    // Adding a user who already exists is refused, and so is creating one. The record must not be
    // replaced on the way, which the old password proves at the end.
    EXPECT_FALSE(Loaded().AddRemoveUser("joe", true));
    std::string error;
    EXPECT_FALSE(Loaded().CreateUser("joe", "", "", error, true));
    EXPECT_EQ(error, "User already exists.(joe)");
    EXPECT_TRUE(Loaded().IsValidUser("joe", "s3cret"));
}

TEST_F(BareWorkstation, LogOnNamesAreMadeFitForRcs) {
    const auto converted = [](const char* logOn) {
        const ScopedEnvironment account("LOGNAME", logOn);
        return RCSSetup::GetUserNameA();
    };
    // Capitals are lowered and the dot becomes an underscore, while the hyphen may stay. A name of
    // digits alone gets a leading u.
    EXPECT_EQ(converted("J.Doe-2"), "j_doe-2");
    EXPECT_EQ(converted("a b@c"), "a_b_c");
    EXPECT_EQ(converted("1234"), "u1234");
    RCSSetup::SetUserKey("ConversionAllNonAlphaNum", 1);
    // With the setting on, the hyphen is replaced as well, but a letter such as ü still counts as
    // a letter.
    EXPECT_EQ(converted("j.doe-2"), "j_doe_2");
    EXPECT_EQ(converted("jürgen"), "jürgen");

    RCSSetup::SetUserNameReg("Chosen");
    // A registered name goes before the log-on name and is lowered in the same way.
    EXPECT_EQ(converted("ann"), "chosen");
    EXPECT_EQ(RCSSetup::GetUserNameA(false), "");
}

TEST_F(LoadedSetup, RepositoryRecordsSurviveUnlessTheyWereMadeUp) {
    Loaded().repositories["ftp.x"] = {"ftp.x", "Ours", "joe", "s3cret", "21", 3, 1};
    // An entry with saveFlag false is left out of the file and is gone after the restart.
    Loaded().repositories["D:\\"] = {.Root = "D:\\", .Name = "Made up", .saveFlag = false};
    ASSERT_TRUE(SetupXml::SaveReps());
    const std::string file = Shared("VHReps.stp");
    EXPECT_THAT(Content(file), AllOf(HasSubstr("num=\"2\""), Not(HasSubstr("s3cret"))));
    ASSERT_TRUE(Restart());
    EXPECT_THAT(Loaded().repositories,
                ElementsAre(Pair("ftp.x", FieldsAre("ftp.x", "Ours", "joe", "s3cret", "21", 3, 1, true))));

    const std::string good = Content(file);
    // Unlike the users file, an unreadable repository list does not stop the load; the table is
    // just empty. The save has to remember that, even when the file is readable again, or it would
    // replace good records with nothing.
    ASSERT_TRUE(files::Delete(file) && files::CreateDirectory(file) && Restart());
    files::RemoveDirectory(file);
    Put(file, good);
    EXPECT_FALSE(SetupXml::SaveReps()) << "the table is empty only because the file could not be read";
    EXPECT_EQ(Content(file), good);
}

// Saves and loads a single field through XMLParam. Save sets it twice, first as text and then as a
// number, so a load that finds the number also shows that a second SetField replaces the first
// value. Load gives nullopt both when the file does not open and when the field is missing.
class ParameterFile : public BareWorkstation {
protected:
    bool Save(int value) {
        XMLParam values;
        return values.Open(file, XMLParam::Mode::Write) && values.SetField("n", "first") &&
               values.SetField("n", value) && values.Close();
    }
    std::optional<int> Load() {
        XMLParam values;
        int value = 0;
        return values.Open(file, XMLParam::Mode::Read) && values.GetField("n", value) ? std::optional(value)
                                                                                      : std::nullopt;
    }

    const std::string file = Shared("prjprm.stp");
};

TEST_F(ParameterFile, ComesBackFromItsBackupHoweverItWasDamaged) {
    EXPECT_EQ(Load(), std::nullopt);
    // Two saves leave 2 in the file and -1 in the backup, so -1 below means that the backup was
    // used. It must also outlast its use, as each round damages the file anew.
    ASSERT_TRUE(Save(-1) && Save(2));
    EXPECT_EQ(Load(), 2);
    for (const char* damage : {"", "<XML><n val", "binary", "<Other/>"}) {
        Put(file, damage);
        EXPECT_EQ(Load(), -1) << damage;
    }
    files::Delete(file);
    EXPECT_EQ(Load(), -1);
}

TEST_F(ParameterFile, ADamagedOneThatNothingReplacesIsNotSavedOver) {
    ASSERT_TRUE(Save(1));
    for (const char* damage : {"<XML><n val", "binary", "<Other/>"}) {
        // Removes the backup that the save has made; later rounds may find none, which is fine
        // too.
        ASSERT_TRUE(files::Delete(BackupName(file)) || !files::Exists(BackupName(file)));
        Put(file, damage);
        user.Clear();
        SetupXml::ForgetReports();
        EXPECT_EQ(Load(), std::nullopt) << damage;
        // The damaged file may be the last trace of its content, so a save is refused until
        // somebody deletes the file.
        EXPECT_FALSE(Save(2)) << damage;
        EXPECT_EQ(Content(file), damage);
        EXPECT_THAT(user.Transcript(), HasSubstr(OnHost(file))) << damage;
    }
    ASSERT_TRUE(files::Delete(file));
    EXPECT_TRUE(Save(3));
    EXPECT_EQ(Load(), 3);
}

TEST_F(ParameterFile, AHalfWrittenCopyNeverReplacesIt) {
    ASSERT_TRUE(Save(1));
    // Only writing fails; moves and deletions still work, so the unfinished copy can be removed
    // and the old file stays in place.
    const DiskFault full([](FileChange change, std::string_view) { return change == FileChange::Write; });
    EXPECT_FALSE(Save(2));
    EXPECT_THAT(user.Ids(), ElementsAre(482));
    EXPECT_EQ(Load(), 1);
    EXPECT_THAT(*files::List(root), SizeIs(2)) << "the file and its backup";
}

TEST_F(ParameterFile, IsEitherReadOrWritten) {
    // The value is taken from the attribute whatever its name, here "other"; an element without
    // attributes has no value.
    Put(file, "<XML><bare/><n other=\"7\"/></XML>");
    EXPECT_EQ(Load(), 7);
    XMLParam values;
    std::string text;
    ASSERT_TRUE(values.Open(file, XMLParam::Mode::Read));
    EXPECT_FALSE(values.GetField("bare", text));
    EXPECT_FALSE(values.SetField("n", 1));
    // The same object may be opened again in the other mode. Each call that does not suit the mode
    // fails with one message, whereas the missing value above adds none.
    ASSERT_TRUE(values.Open(file, XMLParam::Mode::Write));
    EXPECT_FALSE(values.GetField("n", text));
    EXPECT_EQ(user.Transcript(),
              "File opened in ReadMode: Unable to write\nFile opened in WriteMode: Unable to read\n");
}

}  // namespace
}  // namespace orvane::test
