/*
 * Connects to the automation server and passes it notices about changed projects and stale caches.
 * Each notice makes its own connection through `TellServer`, which silently does nothing without a
 * server and only traces a call that throws. `ConnectServer` turns each failure into text, so its
 * callers test `server` and need no handler of their own for the connection.
 */
#include "orvcore/setup/ServerClient.h"

#include <functional>
#include <system_error>

#include <fmt/format.h>

#include "orvcore/setup/RcsSetup.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// The server only keeps caches, so its absence or failure costs nothing but their freshness.
void TellServer(const std::function<void(IOrvanesrv&)>& call) {
    const ServerConnection connection = ConnectServer();
    if (!connection.server) return;
    try {
        call(*connection.server);
    } catch (const std::exception& failure) {
        TraceAssertion(failure.what());
    }
}

}  // namespace

ServerConnection ConnectServer() {
    if (!AutomationServer::IsRegistered(ServerProgramId)) return {.failedStep = "AfxGetClassIDFromString Failed"};
    // Names the step under way for the last handler below, which has no exception text to report.
    // It must be changed before the call that it names.
    std::string_view step = "CreateDispatch Failed";
    try {
        const auto object = AutomationServer::Create(ServerProgramId);
        if (!object) return {.failedStep = std::string(step)};
        auto server = std::dynamic_pointer_cast<IOrvanesrv>(object);
        if (!server) return {.failedStep = "QueryInterface failed"};

        step = "srv->ORVANEValid call failed";
        if (!server->ORVANEValid()) return {.failedStep = "ORVANESRV Not valid"};
        return {.server = std::move(server)};
    } catch (const AutomationError& failure) {
        const std::string_view description = failure.what();
        return {.failedStep = Concat("ORVANESRV: ", description.empty() ? "unknown error" : description)};
    } catch (const std::system_error& failure) {
        // The cast makes a negative code print as the usual unsigned one: -2147467259 appears as
        // 80004005.
        return {.failedStep = fmt::format("ORVANESRV: OLE Execption caught; SCODE = {:x}",
                                          static_cast<unsigned>(failure.code().value()))};
    } catch (...) {
        return {.failedStep = std::string(step)};
    }
}

void RCSSetup::PrjSetChanged(bool reload) {
    TellServer([&](IOrvanesrv& server) { server.PrjSetChanged(reload); });
}

void RCSSetup::ClearCache(std::string_view project, bool headRevisions) {
    TellServer([&](IOrvanesrv& server) { server.ClearCache(project, headRevisions); });
}

}  // namespace orvane
