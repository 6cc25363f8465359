/*
 * Loads setup files in the layouts of older builds and checks the fields that come out, the
 * conversion to XML at the first save, who is administrator afterwards and the fail code for each
 * kind of damage. LegacyFile makes the bytes for a build number; Load installs them as the master
 * and restarts. Some expectations change with the build, since not all layouts yield the same
 * values.
 */
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/orvcore/setup/SetupFixture.h"
#include "tests/support/DiskFault.h"
#include "tests/support/LegacyFile.h"

namespace orvane::test {
namespace {

using namespace ::testing;

class LegacySetup : public BareWorkstation {
protected:
    // The repository goes first, so that a backup or users file left by earlier bytes cannot help
    // a bad master to load.
    bool Load(const std::string& bytes) {
        files::RemoveDirectory(root);
        Put(master, bytes);
        RCSSetup::SetSetupFileName(root);
        return Restart() != nullptr;
    }
};

TEST_F(LegacySetup, EveryLayoutLoads) {
    for (const int build : {76, 79, 100, 124, 130, 157, 158, 165, 170, 204, 240, 285}) {
        SCOPED_TRACE(build);
        ASSERT_TRUE(Load(LegacyFile(build).Bytes())) << user.Transcript();
        EXPECT_EQ(RCSSetup::GetFailCode(), 28511);
        EXPECT_EQ(std::tuple(Loaded().repositoryRoot, Loaded().programBase, Loaded().createTime),
                  std::tuple(root, "C:\\Old Programs", LegacyFile::Created));
        EXPECT_EQ(Loaded().lowerCaseNames, build >= 80);
        EXPECT_EQ(Loaded().users.at("joe").GetEmail(), build >= 165 ? "mail" : "");
        EXPECT_EQ(Loaded().GetExtData("bin")->diffTool, DiffToolType::Binary);
        EXPECT_EQ(Loaded().GetExtData("bin")->userMerge, build >= 170 ? "merger" : "");
        EXPECT_EQ(ProjectData::MasterPrj().prm.askCreateParams, build < 165);
    }
}

TEST_F(LegacySetup, TheFirstSaveConvertsItWithoutLosingUsersOrFileTypes) {
    const std::string legacy = LegacyFile(160).Bytes();
    // The viewer choice comes from this workstation's registry. After the load it shows as
    // UserCommand, and the save has to keep it as local data, out of the shared VHEXT.stp.
    ExtensionData::GetRegKey("bin").SetInt("m_viewOpt", 2);
    ASSERT_TRUE(Load(legacy));
    EXPECT_EQ(Loaded().GetExtData("bin")->viewerTool, ViewerToolType::UserCommand);
    {
        // While the users file cannot be written, the master must keep its legacy bytes, because
        // the users are still in there.
        const DiskFault full("VHUSERS");
        EXPECT_FALSE(Loaded().SaveArchive(true));
        EXPECT_EQ(Content(master), legacy);
    }
    ASSERT_TRUE(Loaded().SaveArchive(true) && Restart());
    EXPECT_THAT(Content(master), HasSubstr("<Vars>"));
    EXPECT_THAT(Loaded().users, ElementsAre(Key("ann"), Key("joe")));
    EXPECT_THAT(Loaded().GetExtData("bin"), Optional(Property(&ExtensionData::isBinary, true)));
    EXPECT_THAT(Content(Shared("VHEXT.stp")), Not(HasSubstr("<ViewerTool type=\"2\"")));
    EXPECT_TRUE(Loaded().HasLocalData("bin"));
}

TEST_F(LegacySetup, WhoeverLoadsItFirstDoesNotBecomeItsAdministrator) {
    const ScopedEnvironment joe("LOGNAME", "joe");
    ASSERT_TRUE(Load(LegacyFile(160).Bytes()));
    EXPECT_FALSE(Loaded().currentUserIsAdmin);
    EXPECT_EQ(Loaded().GetAdminUserName(), "ann");
}

TEST_F(LegacySetup, EachKindOfDamageHasItsCode) {
    const std::string good = LegacyFile(200).Bytes();
    const auto codeWithout = [&](std::string_view part) {
        std::string bytes = good;
        // Flipping the lowest bit turns the 'l' of "long ago" into 'm' and leaves all lengths as
        // they were. The part must occur in the bytes for the index to be valid.
        bytes[bytes.find(part)] ^= 1;
        return Load(bytes) ? 0 : RCSSetup::GetFailCode();
    };
    EXPECT_EQ(codeWithout("long ago"), 28508);
    EXPECT_EQ(codeWithout("\xE9\xA4\x35"), 28509);
    EXPECT_EQ(codeWithout("EndArc"), 28510);
    // Without a backup to come back from, a file that is neither XML nor an older build's stays, and is named.
    user.Clear();
    EXPECT_EQ(codeWithout("StartArc"), 28501);
    EXPECT_TRUE(files::Exists(master));
    EXPECT_FALSE(files::Exists(Shared("Recycled\\Invalid\\ORVANE.stp")));
    EXPECT_THAT(user.Ids(), Contains(Text::DamagedWithoutBackup.id)) << user.Transcript();

    EXPECT_FALSE(Load(LegacyFile(286).Bytes()));
    EXPECT_THAT(user.LastText(), EndsWith("#28502.\nPlease upgrade to the current product version."));

    // Cuts at every seventh length, so inside fields too; none may load or leave a setup behind.
    for (std::size_t size = 9; size < good.size(); size += 7) {
        EXPECT_FALSE(Load(good.substr(0, size))) << size;
        EXPECT_FALSE(RCSSetup::SetupLoaded());
    }
}

}  // namespace
}  // namespace orvane::test
