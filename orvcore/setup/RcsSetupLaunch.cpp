// Starting the product's other programs, its help, and shortcuts to them.

#include <utility>

#include "orvcore/setup/BuildSettings.h"
#include "orvcore/setup/HostProgram.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/SafeFileName.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Ascii.h"
#include "platform/CommandLine.h"
#include "platform/Desktop.h"
#include "platform/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/ViewFileButton.h"

namespace orvane {
namespace {

// Starts the product's programs, and finds viewers, shortcuts and help for the user. LaunchUtility
// builds a command line and passes it to LaunchOrKeep, which runs it through CallUtility or, while
// launchedFromCom_ is set, only stores it. The setup and property pages bypass this path and are
// spawned directly, where an argument starting with "/p" selects vhprop.exe and any other selects
// setup.exe.
int LaunchSetupUtils(std::string_view argument, bool wait) {
    return SpawnProgram(SystemFile(argument.starts_with("/p") ? "vhprop.exe" : "setup.exe"), argument, wait);
}

void CreateShortcut(std::string_view name, std::string_view program, std::string_view project) {
    Verify(CreateDesktopShortcut(name, SystemFile(program), {"-p", std::string(project)}));
}

}  // namespace

// An empty result means that the command could not be started, and the user has then already been
// told.
std::optional<int> RCSSetup::CallUtility(std::string_view commandLine, bool wait) {
    const std::optional<int> result = wait ? RunCommandLine(commandLine) : StartProgram(CommandFromLine(commandLine));
    if (!result) ShowError(Text::CannotLaunch, commandLine);
    return result;
}

/// Which of the product's programs are ones that a file type may replace by a tool of its own.
void ShowMissingTool(std::string_view program, std::string_view path) {
    const std::string name = ToLower(GetNameOfPath(program));
    // "x.exe" is the host program "x".
    const std::string_view hostProgram = EndsWithNoCase(path, ".exe") ? path.substr(0, path.size() - 4) : path;
    const std::string shown = DisplayPath(hostProgram);
    const std::string missing = Format(Text::ToolNotOnHost, shown);
    // The names are matched as parts of the lower-case program name, so "VhDiff.exe" counts as a
    // comparer too.
    for (const std::string_view comparer : {"vhdiff", "pimbrel", "tavrish"}) {
        if (Contains(name, comparer)) return ShowError(Text::UseOwnDiffTool, missing);
    }
    for (const std::string_view viewer : {"revisionhistory", "revisionmanager"}) {
        if (Contains(name, viewer)) return ShowError(Text::UseOwnViewer, missing);
    }
    ShowError(Text::ToolNotOnHost, shown);
}

// A program containing ":\" is taken as a full path. Otherwise the name must come without its
// extension: "vhadmin" becomes vhadmin.exe in the program folder.
std::optional<int> RCSSetup::LaunchUtility(std::string_view program, bool wait, UtilityArguments arguments) {
    const std::string path =
        Contains(program, ":\\") ? std::string(program) : Concat(GetProgramDir(true), "\\", program, ".exe");
    // A Windows command line that cannot be started tells the user nothing they can act on.
    if (!launchedFromCom_ && !ProgramExists(path)) {
        ShowMissingTool(program, path);
        return std::nullopt;
    }
    std::string commandLine = Concat("\"", path, "\"");
    // An empty first argument is written when there are no arguments or the first is null. Null
    // arguments are then skipped, so null followed by x gives "" and x.
    if (arguments.size() == 0 || !*arguments.begin()) commandLine += " \"\"";
    for (const auto& argument : arguments) {
        if (argument) commandLine += ' ' + QuoteArgument(*argument);
    }
    return LaunchOrKeep(commandLine, wait);
}

std::optional<int> RCSSetup::LaunchUtility(std::string_view program, UtilityArguments arguments) {
    return LaunchUtility(program, false, arguments);
}

// A kept command line also yields an empty result, without a message, so callers cannot read that
// as a failure alone. Only the latest line is kept.
std::optional<int> RCSSetup::LaunchOrKeep(std::string_view commandLine, bool wait) {
    if (!launchedFromCom_) return CallUtility(commandLine, wait);
    launchCommand_ = commandLine;
    return std::nullopt;
}

// Returns the previous mode so that the caller can restore it. The kept command is cleared on
// every call, so it has to be fetched before the mode is switched back.
bool RCSSetup::LaunchedFromCom(bool serving) {
    launchCommand_.clear();
    return std::exchange(launchedFromCom_, serving);
}

void RCSSetup::LaunchExplorer(std::string_view path, bool admin) {
    const std::string_view program = admin ? "vhadmin" : "Folioman";
    if (path.empty()) {
        // The empty list makes LaunchUtility pass an empty argument in place of a path.
        TheSetup().LaunchUtility(program, false, {});
    } else {
        TheSetup().LaunchUtility(program, false, {admin ? "-pc" : "-p", path});
    }
}

int RCSSetup::LaunchProperties(char page, bool wait) {
    // Page 'u' gives "/pu" and page 0 gives plain "/p", so both reach vhprop.exe.
    return LaunchSetupUtils(page ? std::string("/p") + page : "/p", wait);
}

void RCSSetup::LaunchUninstall() {
    LaunchSetupUtils("/u", false);
}

ViewFileButton RCSSetup::GetOpenHandler(std::string_view file) {
    ViewFileButton handler(file);
    // This lookup adds a record to the table when the file's extension is new.
    const ExtensionData type = TheSetup().getExtensionData(file);
    if (type.viewerTool == ViewerToolType::UserCommand) {
        handler.SetUserViewer(type.userViewer);
    } else if (type.viewerTool == ViewerToolType::RevisionViewer || (!type.isBinary() && !handler.AssociationValid())) {
        handler.SetUserViewer(SystemFile("RevisionHistory.exe"));
    }
    return handler;
}

void RCSSetup::CreateProjectShortcut(std::string_view project, bool admin) {
    CreateShortcut(SafeFileName(project) + (admin ? " Administrator" : ""), admin ? "vhadmin.exe" : "Folioman.exe",
                   project);
}

void RCSSetup::CreateTaskShortcut(std::string_view project) {
    CreateShortcut("My Tasks - " + SafeFileName(project), "ZarEdo.exe", project);
}

/// Without a help file the window says where help is to be had: the maker's download page, which the help service
/// would open in its place, is not one that a browser here can reach.
bool RCSSetup::DoContextHelp(int /*topic*/) {
    // This path is used only for the final message, which names the first candidate even though
    // both were looked for.
    const std::string helpFile = JoinPath(TheSetup().programBase, HelpFileName);
    for (const std::string_view name : {HelpFileName, std::string_view("orvane.hlp")}) {
        const std::string file = JoinPath(TheSetup().programBase, name);
        // The first file that exists decides: if it cannot be opened, the user is warned and the
        // other name is not tried.
        if (!files::IsFile(file)) continue;
        if (OpenWithDesktop(file)) return true;
        ShowWarning(Text::HelpFileNotOpened, file);
        return false;
    }
    ShowInformation(Text::NoHelpFile, helpFile);
    return false;
}

bool RCSSetup::WebSupport() {
    return OpenWithDesktop(SupportUrl);
}

}  // namespace orvane
