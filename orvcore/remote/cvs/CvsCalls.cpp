// Running one command through the CVS add-on, and the debug log.

#include <algorithm>
#include <exception>

#include <fmt/core.h>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "runners/cvs/AddOn.h"
#include "runners/cvs/Client.h"
#include "runners/cvs/WorkFiles.h"

namespace orvane {
namespace {

using Call = CvsUtils::Call;
using Launch = CvsUtils::Launch;

constexpr std::string_view DebugLog = "c:/temp/cvslog.txt";
constexpr std::string_view PasswordOption = ";pass=";
constexpr std::string_view PasswordMask = "********";
constexpr std::size_t LongestErrorText = 1024;

std::string TimeOfDay() {
    return FormatTime(Now(), "%H:%M:%S");
}

void AppendToLog(std::string_view text) {
    // Without the folder the text is dropped, and the caller does not learn of it.
    if (CreateFolderOfFile(DebugLog)) files::Append(DebugLog, ToCrLf(text));
}

/// The connection string keeps its user and host; the password part becomes stars of one length for every password.
void LogHead(const Call& call, std::vector<std::string> arguments) {
    if (const std::size_t option = arguments[0].find(PasswordOption); option != std::string::npos) {
        arguments[0].replace(option, PasswordOption.size(), PasswordMask);
    }
    // A launch of the program shows a fixed word here, since `DoCallCvs` has already put the
    // folder into the first argument, which is listed below.
    std::string head =
        fmt::format("\n======> time: {} {}\n", TimeOfDay(), call.launch == Launch::Program ? "vhcvs" : call.folder);
    for (std::size_t i = 0; i < arguments.size(); ++i) head += fmt::format("\targv[{}] = {}\n", i, arguments[i]);
    AppendToLog(head);
}

void LogTail(const Call& call, bool withOutput, bool succeeded) {
    if (withOutput && !call.outFile.empty()) {
        AppendToLog(Concat("==Output:\n", files::Read(call.outFile).value_or(""), "\n==Output end\n"));
    }
    AppendToLog(fmt::format("Time: {} Status: {}\n", TimeOfDay(), succeeded ? "OK" : CvsUtils::GetLastError()));
}

bool RunAddOn(const Call& call, const std::vector<std::string>& arguments, std::string_view password) {
    // These three objects live until the function returns, so they cover whichever of the two
    // launches runs.
    const SysWaitCursor waitCursor;
    const cvs::PrivatePassword privately(password);
    const cvs::ServerPatience patience(RCSSetup::TheSetup().sysParam.ServerPatience());
    try {
        if (call.launch == Launch::Program) return Succeeded(RCSSetup::CallCvs(arguments));
        cvs::Launcher launcher;
        launcher.SetFiles(call.outFile, cvs::ErrorFile);
        return launcher.launchCVS(call.folder, arguments) == 0;
    } catch (const std::exception& error) {
        // The exception's text goes to the trace only. Callers see a plain failure, and
        // `GetLastError` still reports whatever the error file holds.
        TraceAssertion(error.what());
        return false;
    }
}

}  // namespace

OperationReturnState CvsUtils::DoCallCvs(const Call& call, const ConnectionString& root) {
    std::vector<std::string> arguments{"-d" + ToSlashes(root.text)};
    if (call.launch == Launch::Program) {
        // The program gets its folder inside the first argument: `-dR` and the folder `c:/w`
        // become `-dR|c:/w`. The launcher in `RunAddOn` is handed the folder separately, and its
        // command line asks for compression level 3 instead.
        arguments[0] += Concat("|", call.folder);
    } else {
        arguments.emplace_back("-z3");
    }
    arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());

    const UserOptions options = GetUserOptions();
    // Written before the run, so that a command which does not come back still shows in the log.
    if (options.logAllEvents) LogHead(call, arguments);
    const bool succeeded = RunAddOn(call, arguments, root.password);
    if (options.logAllEvents) LogTail(call, options.logCmdOutput || call.logOutput, succeeded);
    if (options.displayAllErrors && !succeeded) ShowError(Text::CvsCallFailed, GetLastError());
    return SuccessIf(succeeded);
}

OperationReturnState CvsUtils::SafeCallCvs(const Call& call) {
    if (Succeeded(DoCallCvs(call, CvsRoot()))) return OperationReturnState::Success;
    // The order matters: `LoginRequired` is asked only after a failure, and the login runs only if
    // it says yes. There is a single second try, whose result is final.
    if (!LoginRequired() || !DoLoginTo(false)) return OperationReturnState::Failure;
    Call again = call;
    again.logOutput = false;
    // The connection string is asked for again, as the login may have changed the user or
    // password.
    return DoCallCvs(again, CvsRoot());
}

OperationReturnState CvsUtils::CallCvs(const Call& call) {
    // Done once, ahead of both tries in `SafeCallCvs`.
    PrepareFolder(call.folder);
    return SafeCallCvs(call);
}

std::string CvsUtils::NameArgument(std::string_view name) {
    // Keeps CVS from taking a name for an option: `-a.txt` becomes `./-a.txt`, while `a.txt` stays
    // as it is.
    return Concat(name.starts_with('-') ? "./" : "", name);
}

std::string CvsUtils::GetLastError() {
    // The text lives in a file, so it has to be fetched before another command replaces it. A
    // missing file and an empty one both give "Unknown error", and longer text is cut after 1024
    // bytes.
    const std::string errors = files::Read(cvs::ErrorFile).value_or("");
    return errors.empty() ? "Unknown error" : "CVS Error: " + errors.substr(0, LongestErrorText);
}

void CvsUtils::LogLine(std::string_view text) {
    if (GetUserOptions().logAllEvents) AppendToLog(fmt::format("\n!!!!!!!!!!!!!!> time: {} {}\n", TimeOfDay(), text));
}

OperationReturnState CvsUtils::CallInfo(ServerMode mode, std::string_view outFile) {
    return CallCvs({.arguments = {"info", std::string(GetStringByMode(mode))}, .outFile = outFile});
}

OperationReturnState CvsUtils::UpdateFolder(std::string_view folder) {
    Call update{{"update"}, folder};
    if (GetProjectData().prm.unixWorkFiles) update.arguments.emplace_back(cvs::UnixLineEndsOption);
    return CallCvs(update);
}

}  // namespace orvane
