/*
 * Checks how parameters travel between the shared setup, the user's own file, the registry and the
 * programs they switch on. The tests change one of these places, reload or save through SysParam
 * and RCSSetup, and then read the other places directly. DesktopSwitches turns desktop
 * integrations on and off against a simulated registry and disk, where both the order of the steps
 * and what earlier steps left behind matter.
 */
#include "orvcore/setup/Installer.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "tests/orvcore/setup/SetupFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace ::testing;

// The shared values are saved first, then a hand-written user file tries to change three settings.
// After the reload smtpServer is "mine", while rcsSuffix stays ",v" and maxExtLen stays 4 instead
// of 99.
TEST_F(LoadedSetup, AUsersFileOverridesOnlyWhatAUserMay) {
    SysParam everybody;
    everybody.smtpServer = "shared.invalid";
    everybody.maxExtLen = 4;
    everybody.clrFgAlert = 0x123456;
    ASSERT_TRUE(everybody.SaveParams(true, false));
    Put(everybody.localFile, R"(<XML><smtpServer value="mine"/><rcsSuffix value=",x"/><maxExtLen value="99"/></XML>)");

    ASSERT_TRUE(Restart());
    SysParam& params = Loaded().sysParam;
    EXPECT_EQ(std::tuple(params.smtpServer, params.rcsSuffix, params.maxExtLen, params.clrFgAlert),
              std::tuple("mine", ",v", 4, 0x123456U));
    // A single bit is set, for the single value that the user's file managed to override.
    EXPECT_EQ(params.localMask.Bits(), 0x10000U);
    // A copy starts with an empty mask, so it does not pass for a set of user overrides.
    EXPECT_FALSE(SysParam(params).localMask.Any());

    ASSERT_TRUE(params.SaveParams(false, false));
    // The user's file receives the user's own values, but not the colour that was set for
    // everybody.
    EXPECT_THAT(Content(params.localFile), AllOf(HasSubstr("cachePath"), HasSubstr("mine"), Not(HasSubstr("clr"))));
}

TEST_F(LoadedSetup, TheCacheFolderIsTheFirstUsableChoiceAndEndsInABackslash) {
    // Each call reloads the setup, so the choice is made anew from the registry and the saved
    // parameters. A failed load yields an empty string, which matches none of the expected
    // folders.
    const auto cache = [] { return Restart() ? RCSSetup::GetCacheDir() : ""; };
    const RegKey machine = ProductKey(Hive::Machine);
    EXPECT_EQ(cache(), RCSSetup::GetLocalDataPath() + "Cache\\");

    // A folder that cannot be used is passed over, and the choice falls to the Cache folder beside
    // the programs.
    machine.SetString("CacheDir", "Q:\\nowhere");
    EXPECT_EQ(cache(), Loaded().programBase + "\\Cache\\");
    machine.SetString("CacheDir", "C:\\old");
    EXPECT_EQ(cache(), "C:\\old\\");
    EXPECT_EQ(RCSSetup::GetMapFileName(), "C:\\old\\annrcsfile.map");

    // From here the folder moves from the registry value into the saved parameters. The old value
    // may go once the save has succeeded, or a full disk would lose the setting in both places.
    Loaded().sysParam.cachePath = "C:\\mine";
    {
        const DiskFault full("SysParam");
        EXPECT_FALSE(Loaded().sysParam.SaveParams(false, false));
        EXPECT_TRUE(machine.FindString("CacheDir"));
    }
    ASSERT_TRUE(Loaded().sysParam.SaveParams(false, false));
    EXPECT_FALSE(machine.FindString("CacheDir"));
    EXPECT_EQ(cache(), "C:\\mine\\");

    // This root takes precedence even over the cachePath saved just before.
    machine.SetString("ExternalUserRoot", "C:\\web");
    EXPECT_EQ(cache(), "C:\\web\\");
    EXPECT_FALSE(RCSSetup::ValidateCacheDir("Q:\\nowhere", true));
    EXPECT_THAT(user.Ids(), ElementsAre(482, 329));
}

// Drive letters are resolved to their shares, and the server name is compared whole and without
// regard to case. With the computer named SRV, "\\srv" is here but "\\SRV2" is not, although it
// begins with the same letters.
TEST_F(BareWorkstation, OnlyASetupOnThisVeryComputerServesTheWeb) {
    const ScopedEnvironment computer("COMPUTERNAME", "SRV");
    ASSERT_TRUE(Mount("N:", "\\\\SRV2\\rep") && Mount("M:", "\\\\srv\\rep"));
    for (const auto& [folder, isHere] : std::vector<std::pair<const char*, bool>>{
             {"C:\\RCS", true}, {"\\\\srv\\rep", true}, {"M:\\x", true}, {"\\\\SRV2\\rep", false}, {"N:\\x", false}}) {
        RCSSetup::SetSetupFileName(folder);
        EXPECT_EQ(RCSSetup::ValidIIsSetupFileName(), isHere) << folder;
    }

    RCSSetup setup;
    setup.createTime = 42;
    setup.repositoryRoot = "N:\\x";
    // The signature is the name of the computer holding the repository followed by createTime: N:
    // leads to SRV2, giving "SRV2" + "42", while a local folder gives "SRV" + "42".
    EXPECT_EQ(setup.GetSignature(), "SRV242");
    setup.repositoryRoot = "C:\\RCS";
    EXPECT_EQ(setup.GetSignature(), "SRV42");
}

class DesktopSwitches : public LoadedSetup {
protected:
    // Expected command lines are built from the program directory of the loaded setup.
    static std::string System(const char* name) { return Loaded().GetProgramDir(true) + "\\" + name; }
    // The default of -1 tells a value that was not written from a stored 0 or 1.
    static int Mirror(const char* name) { return RCSSetup::GetUserKey(name, -1); }
};

TEST_F(DesktopSwitches, ALoadAppliesWhatItCanAndIsQuietAboutWhatWasNeverThere) {
    const RegKey run(Hive::User, R"(Software\Microsoft\Windows\CurrentVersion\Run)");
    const RegKey nameSpace(Hive::Machine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace)");
    SysParam& params = Loaded().sysParam;
    params.GetParams(true, false, true);
    EXPECT_EQ(run.GetString("ORVANESRV"), System("orvanesrv.exe /Automation"));
    ASSERT_THAT(nameSpace.SubKeyNames(), SizeIs(1));
    // The class id is read now, because the name space entry that reveals it is gone after the
    // switch-off.
    const RegKey open(Hive::Classes, "CLSID\\" + nameSpace.SubKeyNames()[0] + "\\shell\\Open\\Command");
    // Word is not registered in this test, so its switch drops to false without a message and
    // without a stored user value.
    EXPECT_FALSE(params.msWordItgr);
    EXPECT_EQ(Mirror("msWordItgr"), -1);
    EXPECT_THAT(user.Ids(), IsEmpty());

    params.displayIcon = params.loadOnStartup = params.explorerItgr = false;
    ASSERT_TRUE(params.SaveParams(true, true));
    EXPECT_THAT(run.ValueNames(), IsEmpty());
    EXPECT_THAT(nameSpace.SubKeyNames(), IsEmpty());
    EXPECT_FALSE(RegKey(Hive::Classes, R"(*\shellex\ContextMenuHandlers\Orvane)").Exists());
    // Removing the icon takes away the name space entry, while the class behind it keeps its Open
    // command.
    EXPECT_EQ(open.GetString(UnnamedValue), System("Folioman.exe"));
}

TEST_F(DesktopSwitches, AnotherSourceControlProviderIsRestoredAndThenLeftAlone) {
    const RegKey providers(Hive::Machine, "SOFTWARE\\SourceCodeControlProvider");
    const std::string profile = "C:\\Windows\\VBADDIN.INI";
    Put(profile, "[add-ins32]\r\nother=1\r\n[Next]\r\nvbscc=9\r\n");
    SysParam::EnableSCCIntegration(true);
    EXPECT_EQ(providers.GetString("ProviderRegKey"), ProductKeyPath);
    SysParam::EnableSCCIntegration(false);
    EXPECT_FALSE(providers.FindString("ProviderRegKey"));
    // The entry goes directly below its own section header with the value 0; the vbscc=9 of the
    // next section is not mistaken for it.
    EXPECT_EQ(Content(profile), "[add-ins32]\r\nvbscc=0\r\nother=1\r\n[Next]\r\nvbscc=9\r\n");

    SysParam::EnableSCCIntegration(true);
    // Stands for a provider that was displaced by ours. The first switch-off puts it back, and the
    // second must notice that the current provider is no longer ours and leave it in place.
    providers.SetString("ProviderRegKeyOld", "Theirs");
    SysParam::EnableSCCIntegration(false);
    SysParam::EnableSCCIntegration(false);
    EXPECT_EQ(providers.GetString("ProviderRegKey"), "Theirs");
}

TEST_F(DesktopSwitches, TheOnlyCopyOfTheWordTemplateSurvivesBeingSwitchedOff) {
    // Without a registered Word, switching on fails and tells the user.
    EXPECT_FALSE(SysParam::EnableWordIntegration(true, false));
    EXPECT_THAT(user.Ids(), ElementsAre(436));

    RegKey(Hive::Classes, "Word.Basic\\CLSID").SetString(UnnamedValue, "{1}");
    // The registered command has an argument after the program path.
    RegKey(Hive::Classes, "CLSID\\{1}\\LocalServer32").SetString(UnnamedValue, "C:\\Office\\WINWORD.EXE /Automation");
    const std::string installed = GetWinWordPath().primary + "\\orvane.dot";
    Put(installed, "macros");
    Put("C:\\Office\\Startup\\orvane.dot", "second copy");
    {
        // Writing below /System fails here, so the switch-off must report failure and still keep
        // the template for the steps that follow.
        const DiskFault full("/System");
        EXPECT_FALSE(SysParam::EnableWordIntegration(false, true));
    }
    EXPECT_TRUE(SysParam::EnableWordIntegration(false, false));
    EXPECT_FALSE(files::Exists(installed) || files::Exists("C:\\Office\\Startup\\orvane.dot"));
    // Both installed copies are gone by now, so the text can only come from a copy set aside at
    // the switch-off. It is the one from the primary folder, not "second copy".
    EXPECT_TRUE(SysParam::EnableWordIntegration(true, false));
    EXPECT_EQ(Content(installed), "macros");
    EXPECT_EQ(Mirror("msWordItgr"), 1);
}

TEST_F(DesktopSwitches, OpenOfficesToolMustRunAndNotComplain) {
    // Clears earlier messages, so that the text belongs to this attempt, and checks that success
    // and an empty message go together.
    const auto complaint = [&] {
        user.Clear();
        const bool applied = SysParam::EnableOOoIntegration(true, false);
        EXPECT_EQ(applied, user.LastText().empty());
        return user.LastText();
    };
    EXPECT_THAT(complaint(), StartsWith("Cannot find OpenOffice installation path."));
    RegKey(Hive::User, R"(SOFTWARE\OpenOffice.org\UNO\InstallPath)").SetString(UnnamedValue, "C:\\OOo");
    EXPECT_THAT(complaint(), EndsWith("unopkg.exe' not found."));
    Put("C:\\OOo\\unopkg.exe", "not a program");
    EXPECT_THAT(complaint(), StartsWith("Cannot execute: "));
    // The script ends with the status of echo, which is 0, so the complaint has to be recognised
    // from the output. Echoing the arguments also reveals how the tool was called.
    PutProgram("C:\\OOo", "unopkg", "echo \"ERROR $1 $2 $3\" >&2");
    EXPECT_EQ(complaint(), "ERROR add -v " + OnHost(System("ORVANE-OOao.zip")) + "\n");
    PutProgram("C:\\OOo", "unopkg", "echo done");
    EXPECT_EQ(complaint(), "");
}

}  // namespace
}  // namespace orvane::test
