// The switches that give the product its place on a workstation's desktop.

#include <optional>

#include "orvcore/setup/HostProgram.h"
#include "orvcore/setup/Installer.h"
#include "orvcore/setup/OpenOffice.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SysParam.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/InstallTexts.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// Of the desktop folder and of the context-menu handler.
constexpr std::string_view ClassId = "{7C1F5E42-93AB-4D6E-8F20-5B4A0D97C361}";
constexpr std::string_view WordTemplate = "orvane.dot";
constexpr std::string_view ExcelAddIn = "orvane.xla";

/// The mirror of a switch that was never applied on this workstation.
constexpr int NeverApplied = -1;

struct Switch {
    std::string_view mirror;
    bool SysParam::*value;
    bool (*apply)(bool on, bool quiet);
};

template <bool (*Enable)(bool)>
bool Silently(bool on, bool /*quiet*/) {
    return Enable(on);
}

constexpr Switch Icon{"displayIcon", &SysParam::displayIcon, Silently<SysParam::EnableIcon>};
constexpr Switch Startup{"loadOnStartup", &SysParam::loadOnStartup, Silently<SysParam::EnableLoadOnStartup>};
constexpr Switch Explorer{"explorerItgr", &SysParam::explorerItgr, Silently<SysParam::EnableExplorer>};
constexpr Switch Word{"msWordItgr", &SysParam::msWordItgr, SysParam::EnableWordIntegration};
constexpr Switch Excel{"msExcelItgr", &SysParam::msExcelItgr, SysParam::EnableExcelIntegration};
constexpr Switch OpenOffice{"OOoItgr", &SysParam::OOoItgr, SysParam::EnableOOoIntegration};
constexpr Switch Scc{"sccItgr", &SysParam::sccItgr, Silently<SysParam::EnableSCCIntegration>};
constexpr Switch Switches[] = {Icon, Startup, Explorer, Word, Excel, OpenOffice, Scc};

void SetMirror(const Switch& which, int value) {
    Verify(ProductKey(Hive::User).SetInt(which.mirror, value));
}

RegKey ClassKey() {
    return {Hive::Classes, Concat("CLSID\\", ClassId)};
}

void SetDefault(const RegKey& key, std::string_view text) {
    Verify(key.SetString(UnnamedValue, text));
}

void SetVisualBasicAddIn(std::string_view value) {
    const std::string folder = host::WindowsFolder();
    Verify(files::CreateDirectory(folder) && WriteProfileString(folder + "\\VBADDIN.INI", "Add-Ins32", "vbscc", value));
}

bool CopyFresh(std::string_view source, std::string_view target) {
    return CreateFolderOfFile(target) && files::Copy(source, target, files::Existing::ReplaceReadOnly) &&
           files::SetReadOnly(target, false) && files::Touch(target);
}

/// What went wrong, if anything did.
using Failure = std::optional<Message>;

Failure PlaceStartupFile(const StartupFolders& folders, std::string_view name, bool on, std::string_view application) {
    if (folders.primary.empty()) {
        return on ? Message(Severity::Error, Text::IntegrationPathUnknown, application) : Failure();
    }
    if (!folders.secondary.empty()) ForceDeleteFile(JoinPath(folders.secondary, name));
    const std::string target = JoinPath(folders.primary, name);
    if (files::Exists(target) == on) return std::nullopt;

    // The product's own copy has another extension, lest the application load it from there.
    std::string source = SystemFile(name);
    source.back() = '_';
    const bool haveSource = files::Exists(source);
    if (on && !haveSource) return Message(Severity::Error, Text::IntegrationFileMissing, application, source);

    const bool done =
        on ? CopyFresh(source, target) : (haveSource || CopyFresh(target, source)) && ForceDeleteFile(target);
    return done ? Failure() : Message(Severity::Error, Text::IntegrationInUse, application);
}

Failure PlaceOpenOfficeExtension(bool on) {
    constexpr std::string_view package = "ORVANE-OOao.zip";
    std::string error;
    const auto tool = FindOpenOfficeProgram("unopkg.exe", error);
    if (!tool) return Message(Severity::Error, error);

    const std::string commandLine = on ? Concat("\"", *tool, "\" add -v ", QuoteArgument(SystemFile(package)))
                                       : Concat("\"", *tool, "\" remove -v ", package);
    Command command = CommandFromLine(commandLine);
    command.errorsToOutput = true;
    const ProcessResult run = RunProgram(command);
    if (!run.started) return Message(Severity::Error, "Cannot execute: " + commandLine);
    const bool complained = Contains(run.output, "failed") || Contains(run.output, "ERROR");
    return complained ? Message(Severity::Error, run.output) : Failure();
}

bool Conclude(const Switch& which, bool on, bool quiet, const Failure& failure) {
    if (!failure) {
        SetMirror(which, on);
    } else if (!quiet) {
        failure->Show();
    }
    return !failure;
}

}  // namespace

void SysParam::VerifyParams() {
    if (RCSSetup::IsExternalUser()) return;
    // A workstation's first start applies every switch, each with a few values: one write of each hive for them all.
    const RegistryWrites together;
    for (const Switch& which : Switches) {
        bool& wanted = this->*which.value;
        const int applied = ProductKey(Hive::User).GetInt(which.mirror, NeverApplied);
        if (applied != static_cast<int>(wanted) && !which.apply(wanted, applied == NeverApplied)) wanted = !wanted;
    }
}

void SysParam::SetupSetParams() {
    DisableAll();
    for (const Switch& which : Switches) SetMirror(which, NeverApplied);
    GetParams(true, false, true);
}

void SysParam::DisableAll() {
    for (const Switch& which : {Explorer, Icon, Startup, Scc, Word, Excel}) Verify(which.apply(false, true));
}

bool SysParam::EnableIcon(bool on) {
    SetMirror(Icon, on);
    const RegKey nameSpace =
        RegKey(Hive::Machine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace)")
            .SubKey(ClassId);
    if (!on) {
        Verify(nameSpace.Delete());
        return true;
    }

    const RegKey folder = ClassKey();
    const auto command = [&](std::string_view verb) { return folder.SubKey(Concat("shell\\", verb, "\\Command")); };
    SetDefault(folder, Text::DesktopFolderName.text);
    SetDefault(folder.SubKey("DefaultIcon"), SystemFile("GnuRcsInf.dll, 0"));
    SetDefault(command(Text::PropertiesVerb.text), SystemFile("vhprop.exe /p"));
    Verify(folder.SubKey("shell\\P&roperties").Delete());
    SetDefault(command("Open"), SystemFile("Folioman.exe"));
    SetDefault(command("Help"), Concat("hh.exe ", RCSSetup::TheSetup().programBase, "\\", RCSSetup::HelpFileName));
    Verify(folder.SubKey("ShellFolder").SetBinary("Attributes", std::string_view("\x10\0\0\0", 4)));
    SetDefault(nameSpace, Text::DesktopFolderName.text);
    return true;
}

bool SysParam::EnableLoadOnStartup(bool on) {
    SetMirror(Startup, on);
    const RegKey run(Hive::User, R"(Software\Microsoft\Windows\CurrentVersion\Run)");
    constexpr std::string_view value = "ORVANESRV";
    Verify(on ? run.SetString(value, SystemFile("orvanesrv.exe /Automation")) : run.DeleteValue(value));
    return true;
}

bool SysParam::EnableExplorer(bool on) {
    SetMirror(Explorer, on);
    for (const std::string_view kind : {"*", "Directory"}) {
        const RegKey handler(Hive::Classes, Concat(kind, R"(\shellex\ContextMenuHandlers\Orvane)"));
        Verify(on ? handler.SetString(UnnamedValue, ClassId) : handler.Delete());
    }
    if (on) {
        const RegKey server = ClassKey().SubKey("InProcServer32");
        SetDefault(server, SystemFile("exprcs.dll"));
        Verify(server.SetString("ThreadingModel", "Apartment"));
    }
    return true;
}

bool SysParam::EnableSCCIntegration(bool on) {
    constexpr std::string_view current = "ProviderRegKey";
    constexpr std::string_view previous = "ProviderRegKeyOld";
    constexpr std::string_view serverName = "SCCServerName";
    constexpr std::string_view serverPath = "SCCServerPath";

    SetMirror(Scc, on);
    const RegKey providers(Hive::Machine, R"(SOFTWARE\SourceCodeControlProvider)");
    if (EqualsNoCase(providers.GetString(current), ProductKeyPath) == on) return true;

    const RegKey installed = providers.SubKey("InstalledSCCProviders");
    const RegKey product = ProductKey(Hive::Machine);
    const std::string_view name = Text::ProductName.text;
    if (on) {
        Verify(product.SetString(serverName, name) && product.SetString(serverPath, SystemFile("sccorvane.dll")));
        SetVisualBasicAddIn("3");
        Verify(providers.SetString(current, ProductKeyPath) && installed.SetString(name, ProductKeyPath));
    } else if (const std::string other = providers.GetString(previous); !other.empty()) {
        Verify(providers.SetString(current, other) && providers.DeleteValue(previous));
    } else {
        Verify(product.DeleteValue(serverName) && product.DeleteValue(serverPath));
        Verify(providers.DeleteValue(current) && installed.DeleteValue(name));
        SetVisualBasicAddIn("0");
    }
    return true;
}

bool SysParam::EnableWordIntegration(bool on, bool quiet) {
    return Conclude(Word, on, quiet, PlaceStartupFile(GetWinWordPath(), WordTemplate, on, "MS-Word"));
}

bool SysParam::EnableExcelIntegration(bool on, bool quiet) {
    return Conclude(Excel, on, quiet, PlaceStartupFile(GetWinExcelPath(), ExcelAddIn, on, "MS-Excel"));
}

bool SysParam::EnableOOoIntegration(bool on, bool quiet) {
    LibFileDescriptor::Register(QuoteArgument(SystemFile("VhOOoMacroHelper.dll")), true, true);
    return Conclude(OpenOffice, on, quiet, PlaceOpenOfficeExtension(on));
}

std::string SysParam::GetExcelMacroFilePath() {
    const std::string folder = GetWinExcelPath().primary;
    return folder.empty() ? "" : JoinPath(folder, ExcelAddIn);
}

}  // namespace orvane
