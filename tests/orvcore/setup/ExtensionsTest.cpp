/*
 * Checks how an extension gets its record, from the name or from the first file met, and where
 * that record is kept. Shared records live in VHEXT.stp, and a user's overrides in a personal file
 * of the same name, laid over the shared ones in memory. Tests change the loaded setup, then call
 * ReloadSetup or Restart and look again, so that what they see has survived a round trip.
 * SharedList reads the shared file directly and thus shows what everybody gets, without personal
 * overrides.
 */
#include "orvcore/setup/SetupXml.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/orvcore/setup/SetupFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace ::testing;

// The argument true selects the shared file, despite the method's name. EXPECT is used because
// ASSERT can only stand in functions that return void.
ExtensionList SharedList() {
    ExtensionList list;
    EXPECT_EQ(SetupXml::ReadLocalExtensions(list, true), SetupXml::Reading::Done);
    return list;
}

TEST(ExtensionKey, IsTheLastComponentsExtensionOrThatOfAShortcutsDocument) {
    for (const auto& [path, key] : std::vector<std::pair<const char*, const char*>>{{"Report.DOC", "doc"},
                                                                                    {"Report.Doc.LNK", "doc"},
                                                                                    {"x.lnk", "lnk"},
                                                                                    {"C:\\a.b\\x.lnk", "lnk"},
                                                                                    {"C:\\dir.old\\Makefile", "???"},
                                                                                    {"name.", "???"}}) {
        EXPECT_EQ(ExtensionData::getExtension(path), key) << path;
    }
}

TEST_F(BareWorkstation, KnownExtensionsAreClassifiedByName) {
    using enum BinFilesMode;
    // These names have no files behind them in the test, so the result rests on the name alone.
    const auto classified = [](const char* name) {
        ExtensionData type;
        type.InitExt(name);
        return std::tuple(type.role, type.supportKeyword, type.binMode, type.diffTool, type.viewerTool);
    };
    const auto binary = [](BinFilesMode mode, DiffToolType tool, ViewerToolType viewer = ViewerToolType::Association) {
        return std::tuple(FileRole::Binary, false, mode, tool, viewer);
    };
    EXPECT_EQ(classified("a.PNG"), binary(StoreCompleteRevision, DiffToolType::Binary));
    EXPECT_EQ(classified("a.docx"), binary(StoreZippedXmlsDelta, DiffToolType::Word));
    EXPECT_EQ(classified("a.odt"), binary(StoreZippedXmlsDelta, DiffToolType::OpenOffice));
    // The role and the comparison tool are independent: dfm is stored as binary but compared as
    // text.
    EXPECT_EQ(classified("a.dfm"), binary(StoreZippedRevision, DiffToolType::Text));
    EXPECT_EQ(classified("a.exe"), binary(StoreZippedRevision, DiffToolType::Binary, ViewerToolType::RevisionViewer));
    EXPECT_EQ(classified("a.c"),
              std::tuple(FileRole::Text, true, StoreZippedRevision, DiffToolType::Text, ViewerToolType::Association));
}

TEST_F(BareWorkstation, OtherExtensionsAreClassifiedByContent) {
    // Each call overwrites the same file and starts with a fresh record, so no earlier result can
    // influence the next. The extension must remain one that InitExt does not know by name, or the
    // content would not decide.
    const auto isBinary = [&](const std::string& content) {
        Put(home.Path("a.new"), content);
        ExtensionData type;
        type.InitExt(home.Path("a.new"));
        return type.isBinary();
    };
    EXPECT_FALSE(isBinary(""));
    // A line of 1024 characters still counts as text, one of 1025 as binary. The length is
    // measured per line, not per file.
    EXPECT_FALSE(isBinary(std::string(1024, 'x') + "\n" + std::string(1024, 'x')));
    EXPECT_TRUE(isBinary(std::string(1025, 'x')));
    // The control character 0x1A is accepted as the very last byte, but not when anything follows
    // it, not even a newline.
    EXPECT_FALSE(isBinary("end\x1A"));
    EXPECT_TRUE(isBinary("end\x1A\n"));
    // A zero byte at position 10000 makes the file binary, one at position 10001 goes unnoticed.
    // The zero is added as a char because a string literal would end at it and add nothing.
    EXPECT_TRUE(isBinary(std::string(9999, '\n') + '\0'));
    EXPECT_FALSE(isBinary(std::string(10000, '\n') + '\0'));
}

TEST_F(LoadedSetup, TheFirstFileClassifiesAnExtensionForEverybody) {
    Put(home.Path("one.new"), std::string(1, '\0'));
    Put(home.Path("two.new"), "text");
    EXPECT_TRUE(Loaded().getExtensionData(home.Path("one.new")).isBinary());
    EXPECT_TRUE(Loaded().getExtensionData("a.elevenchars").IgnoreType());
    ASSERT_TRUE(RCSSetup::ReloadSetup());
    // two.new contains plain text but is still binary: the record made from one.new decides, and
    // it has outlived the reload without an explicit save. The eleven-character extension is
    // ignored and therefore missing from the shared list below.
    EXPECT_TRUE(Loaded().getExtensionData(home.Path("two.new")).isBinary());
    EXPECT_THAT(SharedList().records, ElementsAre(Key("new")));

    // What a user without administrator rights meets is not kept: after the reload there is no
    // record for png.
    Loaded().currentUserIsAdmin = false;
    Loaded().getExtensionData("a.png");
    ASSERT_TRUE(RCSSetup::ReloadSetup());
    EXPECT_EQ(Loaded().GetExtData("PNG"), std::nullopt);
}

TEST_F(LoadedSetup, AnAdministratorsOverridesStayPersonal) {
    const ExtensionData shared = Loaded().getExtensionData("a.txt");
    // The values are positional, so they depend on the order of the fields in ExtensionData.
    const ExtensionData mine{FileRole::Binary,
                             false,
                             ViewerToolType::UserCommand,
                             false,
                             "view \"x\"",
                             DiffToolType::UserCommand,
                             false,
                             "diff.exe /u",
                             MergeToolType::OrderBca,
                             false,
                             "m.exe",
                             BinFilesMode::StoreZippedDelta};
    // The second save for txt replaces the first, so only the values in mine may show up after the
    // reload.
    ASSERT_TRUE(ExtensionData().SaveLocalSettings("txt") && mine.SaveLocalSettings("txt"));
    ASSERT_TRUE(mine.SaveLocalSettings("own"));
    ASSERT_TRUE(RCSSetup::ReloadSetup());

    // The shared file keeps the original txt record and knows nothing of own, although an
    // administrator saved both overrides.
    EXPECT_THAT(SharedList().records, ElementsAre(Pair("txt", shared)));
    EXPECT_THAT(Content(Shared("VHEXT.stp")), HasSubstr("<Role name=\"0\""));
    EXPECT_THAT(Loaded().GetExtensions(), ElementsAre(Pair("own", mine), Pair("txt", mine)));

    // Removing an override uncovers the shared record beneath it. With txt that is the original
    // one; own has none and disappears.
    Loaded().RemoveLocalExt("txt");
    Loaded().RemoveLocalExt("own");
    EXPECT_THAT(Loaded().GetExtensions(), ElementsAre(Pair("txt", shared)));
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(Loaded().HasLocalData("txt"));
}

TEST_F(LoadedSetup, AUsersOwnDefaultIsNotWrittenForEverybody) {
    Put(SetupXml::FilePath("VHEXT.stp", false), R"(<XML><Ext name="?????"><SupportKeyword name="0"/></Ext></XML>)");
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(Loaded().getExtensionData("a.txt").supportKeyword);
    ASSERT_TRUE(Loaded().SaveSetupIfChanged());
    EXPECT_TRUE(SharedList().defaultRecord->supportKeyword);
}

TEST_F(LoadedSetup, OverridesLeaveTheRegistryOnlyOnceTheyAreInTheUsersFile) {
    Loaded().getExtensionData("a.txt");
    Loaded().getExtensionData("a.c");
    ASSERT_TRUE(Loaded().SaveSetupIfChanged());
    // Without personal files the overrides have to come from the registry values set below.
    for (const char* name : {"VHEXT.stp", "VHEXT.cpb"}) ASSERT_TRUE(files::Delete(SetupXml::FilePath(name, false)));
    const RegKey old = ExtensionData::GetRegKey("txt");
    old.SetInt("m_viewOpt", 2);
    old.SetString("m_userView", "view.exe");
    // The c key lacks m_viewOpt, so its viewer is ignored and no override for c may appear.
    ExtensionData::GetRegKey("c").SetString("m_userView", "counts only with m_viewOpt");
    {
        // While this object lives, the overrides cannot be written to a VHEXT file. Both registry
        // values must then survive, since they are the only copy; the closing brace ends the
        // disturbance.
        const DiskFault full("VHEXT");
        ASSERT_TRUE(Restart());
        EXPECT_THAT(old.ValueNames(), SizeIs(2));
    }
    // By now the registry values are gone, so view.exe can only come from the user's file.
    ASSERT_TRUE(Restart() && Restart());
    EXPECT_THAT(old.ValueNames(), IsEmpty());
    EXPECT_EQ(Loaded().GetExtData("txt")->userViewer, "view.exe");
    EXPECT_FALSE(Loaded().HasLocalData("c"));
}

TEST_F(LoadedSetup, AnExtensionsFileThatCouldNotBeReadIsNotWrittenOver) {
    const std::string file = Shared("VHEXT.stp");
    ASSERT_TRUE(ExtensionData::UpdateExt("kept", {}, true));
    // A folder in place of the file makes reading fail during the restart. The real file is put
    // back before anything is saved, so a careless save would replace it with a list that lacks
    // kept.
    ASSERT_TRUE(files::Move(file, Shared("away")) && files::CreateDirectory(file) && Restart());
    ASSERT_TRUE(files::RemoveDirectory(file) && files::Move(Shared("away"), file));

    // This adds a record in memory that would normally reach the shared file on reload. Because
    // that file was not read, it must be left alone, and only kept is found afterwards.
    Loaded().getExtensionData("a.txt");
    ASSERT_TRUE(RCSSetup::ReloadSetup());
    EXPECT_THAT(Loaded().GetExtensions(), ElementsAre(Key("kept")));
}

}  // namespace
}  // namespace orvane::test
