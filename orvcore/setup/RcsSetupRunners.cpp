// The calls of the RCS and CVS runners.

#include <mutex>

#include "orvcore/setup/HostProgram.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/BuiltInProgram.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "platform/Trace.h"
#include "runners/rcs/Runner.h"

namespace orvane {
namespace {

/// The web server may not start programs, so it reaches the runner through its automation object.
int CallGnuCom(std::string_view parameters) {
    if (!Verify(RCSSetup::gnuMutex != nullptr)) return ProgramFailed;
    const std::scoped_lock oneAtATime(*RCSSetup::gnuMutex);
    try {
        const auto runner = CreateObject<ProgramServer>(rcs::AutomationId);
        return runner ? runner->Run(parameters) : ProgramFailed;
    } catch (const std::exception& failure) {
        TraceAssertion(failure.what());
        return ProgramFailed;
    }
}

std::string GnuParameters(RCSSetup::Arguments arguments, std::string_view user, std::string_view suffix) {
    arguments.emplace_back(user);
    arguments.emplace_back(suffix);
    return JoinParameters(arguments);
}

}  // namespace

constinit std::unique_ptr<NamedMutex> RCSSetup::gnuMutex;

OperationReturnState RCSSetup::CallGnu(const Arguments& arguments, bool wait, std::optional<std::string_view> suffix) {
    return SuccessIf(CallGnuForStatus(arguments, wait, suffix) == 0);
}

int RCSSetup::CallGnuForStatus(const Arguments& arguments, bool wait, std::optional<std::string_view> suffix) {
    const TraceFunction trace("CallGnu");
    const RCSSetup& setup = TheSetup();
    const std::string parameters =
        GnuParameters(arguments, setup.currentUser, suffix.value_or(setup.sysParam.rcsSuffix));
    TraceEvent("Params", parameters);

    Verify(wait || !InvokedFromIis());
    const int status =
        InvokedFromIis() ? CallGnuCom(parameters) : SpawnProgram(SystemFile(rcs::ProgramName), parameters, wait);
    constexpr int notWaitedFor = 5000;
    TraceEvent("status", std::to_string(wait ? status : notWaitedFor));
    return status;
}

OperationReturnState RCSSetup::CallCvs(const Arguments& arguments, bool wait) {
    return SuccessIf(CallCvsForStatus(arguments, wait) == 0);
}

int RCSSetup::CallCvsForStatus(const Arguments& arguments, bool wait) {
    const std::string program = SystemFile("vhcvs\\vhcvs.exe");
    if (!ProgramExists(program) && !RecommendAddOnDownload(AddOn::Id::Keldrin)) {
        return static_cast<int>(OperationReturnState::Failure);
    }
    return SpawnProgram(program, JoinParameters(arguments), wait);
}

int RCSSetup::CallGnuDiff(std::string_view folder, const Arguments& arguments) {
    return SpawnProgram(JoinPath(folder, rcs::ProgramName), GnuParameters(arguments, "xx", "yy"), true);
}

bool RCSSetup::FilesAreSame(std::string_view a, std::string_view b) {
    const auto first = files::Examine(a);
    const auto second = files::Examine(b);
    return first && second && first->size == second->size &&
           Succeeded(CallGnu({"cmp", "-s", std::string(a), std::string(b)}));
}

}  // namespace orvane
