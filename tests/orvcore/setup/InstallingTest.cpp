/*
 * Covers two ways of installing: add-on packages taken from a folder through RCSSetup, and single
 * files and system libraries copied by InstallFiles and the descriptor classes. The add-on tests
 * prepare a package with OfferTavrish, install it and read the unpacked file back to see which
 * version is in place. The tests for files fill a source folder, run Install and inspect the
 * target, the system folder and the registry. Failures are recognised by the return value and
 * mostly also by the message numbers.
 */
#include <filesystem>

#include "orvcore/setup/AddOnMannager.h"
#include "orvcore/setup/Installer.h"
#include "platform/BuiltInProgram.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Zip.h"
#include "tests/orvcore/setup/SetupFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace ::testing;
using enum AddOn::Id;

class AddOns : public LoadedSetup {
protected:
    // Builds a package in a folder: the text file has to exist before it is zipped, and the
    // description carries the same version. The restart makes the setup load the saved folder
    // setting. A failed ASSERT leaves only this helper, not the calling test.
    void OfferTavrish(const std::string& version) {
        Put("C:\\Stage\\tool.txt", version);
        Put("C:\\AddOns\\tavrish.xml", "<PAD><Version>" + version + "</Version></PAD>");
        ASSERT_TRUE(ZipFile("C:\\AddOns\\Tavrish.zip", "C:\\Stage\\tool.txt"));
        Loaded().sysParam.downloadUrl = "C:\\AddOns";
        ASSERT_TRUE(Loaded().sysParam.SaveParams(true, false) && Restart());
    }
    static std::string Tool() { return Content(Loaded().GetProgramDir(true) + "\\tool.txt"); }
};

TEST_F(AddOns, NothingIsEverDownloaded) {
    EXPECT_TRUE(RCSSetup::IsAddOnInstalled(Keldrin) && RCSSetup::IsAddOnInstalled(Pimbrel));
    EXPECT_THAT(RCSSetup::GetAddOnMannager().GetStaticData(Tavrish).descriptionFile,
                MatchesRegex(R"(https://.*/tavrish\.xml\?c54[0-9a-f]+)"));
    // The description has a web address and no folder has been set, so the installation is refused
    // with a message.
    EXPECT_FALSE(RCSSetup::InstallAddOn(Tavrish));
    EXPECT_THAT(user.Ids(), ElementsAre(421));
    EXPECT_FALSE(RCSSetup::IsAddOnInstalled(Tavrish));
}

TEST_F(AddOns, APackageInAFolderIsInstalledRememberedAndRemoved) {
    OfferTavrish("1.9");
    ASSERT_TRUE(RCSSetup::InstallAddOn(Tavrish) && Restart());
    EXPECT_TRUE(RCSSetup::IsAddOnInstalled(Tavrish));
    EXPECT_EQ(Tool(), "1.9");

    ASSERT_TRUE(RCSSetup::UninstallAddOn(Tavrish) && Restart());
    EXPECT_FALSE(RCSSetup::IsAddOnInstalled(Tavrish));
    EXPECT_EQ(Tool(), "<unreadable>");
    // The product itself cannot be removed as if it were an add-on.
    EXPECT_FALSE(RCSSetup::UninstallAddOn(Orvane));
}

TEST_F(AddOns, ANewerPackageIsOfferedOnceAWeek) {
    OfferTavrish("1.9");
    ASSERT_TRUE(RCSSetup::InstallAddOn(Tavrish));
    // 1.10 is newer than 1.9 only if the parts are compared as numbers; as text it would be older.
    // The first UpgradeAddons comes within the week and changes nothing.
    OfferTavrish("1.10");
    user.Answer(0, Yes);
    Loaded().UpgradeAddons();
    EXPECT_EQ(Tool(), "1.9");
    clock.Advance(std::chrono::weeks(1));
    Loaded().UpgradeAddons();
    EXPECT_EQ(Tool(), "1.10");
}

TEST_F(AddOns, TheCvsClientIsOfferedOnlyWhileItIsMissing) {
    // An installed add-on gives true without a question. Once it is missing, the answer decides,
    // and a No does not stop the question from being asked again.
    EXPECT_TRUE(RCSSetup::RecommendAddOnDownload(Keldrin));
    ASSERT_TRUE(RCSSetup::UninstallAddOn(Keldrin));
    user.Answer(426, {No, Yes});
    EXPECT_FALSE(RCSSetup::RecommendAddOnDownload(Keldrin));
    EXPECT_TRUE(RCSSetup::RecommendAddOnDownload(Keldrin));
    EXPECT_THAT(user.Ids(), ElementsAre(426, 426));
}

class Installing : public BareWorkstation, public SystemLibraries {
protected:
    Installing() {
        Put("C:\\Source\\app.ex_", "program");
        LibFileDescriptor::SetLocalSysDir("C:\\Local");
        // InstallFiles is given no source folder, so the files are found through the current
        // directory. That is state of the whole process, which is why the destructor restores it.
        std::filesystem::current_path(OnHost("C:\\Source"));
    }
    ~Installing() override { std::filesystem::current_path(startFolder_); }

    std::vector<SysDllDescriptor> Shipped() override { return shipped; }
    static std::string Library(const std::string& version) { return "code @(#)FileVersion " + version + " code"; }
    static bool Install(const std::vector<FileDescriptor>& files = {}) {
        // Starts as true so that the check proves InstallFiles clears it, not merely that it
        // leaves it alone.
        bool needReboot = true;
        return InstallFiles(files, "C:\\Target", needReboot) && !needReboot;
    }

    std::vector<SysDllDescriptor> shipped;
    const std::string systemCopy = "C:\\Windows\\System32\\a.dll";

private:
    // Initialised before the constructor body runs, so it holds the directory from before the
    // change.
    const std::filesystem::path startFolder_ = std::filesystem::current_path();
    const Installation<SystemLibraries> installation_{*this};
};

// The file app.ex_ from the source ends up as System\app.exe under the target. One missing file
// fails the batch even though the other is present, unless it is marked optional. Uninstalling
// also removes the emptied subfolder.
TEST_F(Installing, AMissingFileFailsTheBatchUnlessItIsOptional) {
    const FileDescriptor program("app.exe", "System", "app.ex_");
    EXPECT_FALSE(Install({program, FileDescriptor("needed.txt")}));
    EXPECT_FALSE(FileDescriptor("needed.txt").InstallFile("C:\\Source", "C:\\Target"));
    EXPECT_THAT(user.Ids(), ElementsAre(120, 111));

    EXPECT_TRUE(Install({program, FileDescriptor("extra.txt", "", "", true)}));
    EXPECT_EQ(Content("C:\\Target\\System\\app.exe"), "program");
    program.UninstallFile("C:\\Target", true);
    EXPECT_FALSE(files::Exists("C:\\Target\\System"));
}

TEST_F(Installing, ASharedLibraryOnlyEverGetsNewerAndCountsItsUsers) {
    shipped = {{.fileName = "a.dll"}};
    Put("C:\\Source\\a.dll", Library("1.2.0.10"));
    Put(systemCopy, Library("1.2.0.9"));
    EXPECT_TRUE(Install());
    Put("C:\\Source\\a.dll", Library("1.1.9.9"));
    EXPECT_TRUE(Install());
    EXPECT_EQ(Content(systemCopy), Library("1.2.0.10"));
    EXPECT_EQ(RegKey(Hive::Machine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDLLs)").GetInt(systemCopy), 2);

    shipped[0].required = {2 << 16, 0};
    EXPECT_FALSE(Install());
    EXPECT_THAT(user.Ids(), ElementsAre(165));
}

TEST_F(Installing, ALibraryThatCannotReplaceTheSystemsGoesToTheProductsFolder) {
    Put("C:\\Source\\a.dll", Library("1.0.0.0"));
    // Makes the system folder unusable for the copy, so the library goes to the local folder set
    // in the constructor and is write-protected there.
    const DiskFault inUse("System32");
    LibFileDescriptor library{{.fileName = "a.dll"}};
    EXPECT_TRUE(library.InstallWinLib("C:\\Source"));
    EXPECT_THAT(user.Ids(), ElementsAre(160, 143));
    EXPECT_TRUE(files::IsReadOnly("C:\\Local\\a.dll"));
}

TEST_F(Installing, AControlThatCannotBeRegisteredIsNoSuccess) {
    EXPECT_FALSE(LibFileDescriptor::RegisterLib("C:\\Source\\app.ex_", true));
    EXPECT_FALSE(LibFileDescriptor::RegisterLib("Z:" ORVANE_BIN_DIR "/../lib/liborvcore.so", true));
    EXPECT_THAT(user.Ids(), ElementsAre(117, 136));

    EXPECT_FALSE(IisReset("/restart"));
    // The program accepts exactly one command line, including its double space. The call with
    // false must produce it, with /u for removing the registration; the call with true produces
    // another line, gets status 1 and fails.
    const BuiltInProgram regsvr("regsvr32.exe", [](std::string_view line) { return line == " /u  /s a.ocx" ? 0 : 1; });
    EXPECT_TRUE(LibFileDescriptor::Register("a.ocx", false, true));
    EXPECT_FALSE(LibFileDescriptor::Register("a.ocx", true, true));
}

}  // namespace
}  // namespace orvane::test
