// The values of the product's registry key.

#include <atomic>

#include "orvcore/setup/Installer.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "platform/Registry.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

std::atomic<bool> tracesStarted = false;

RegKey UserKey() {
    return ProductKey(Hive::User);
}

}  // namespace

void RCSSetup::InitProductRegistry() {
    if (tracesStarted.exchange(true)) return;
    const RegKey machine = ProductKey(Hive::Machine);
    if (const std::string file = machine.GetString("AssertTraceFile"); !file.empty()) {
        SetAssertTraceFile(file);
        TraceAssertEvent("Ver", GetVersion(true));
        LibFileDescriptor::TraceLibFiles();
    }
    if (const std::string file = machine.GetString("VhTraceFile"); !file.empty()) {
        SetFunctionTraceFile(file);
        const TraceFunction trace("InitFunctionTrace");
        TraceEvent("Ver", GetVersion(true));
    }
}

void RCSSetup::FreeSetup(bool freeRegistry) {
    SetupContext::Renew();
    if (freeRegistry) tracesStarted = false;
}

std::string_view RCSSetup::GetProductRegKey() {
    return ProductKeyPath;
}

int RCSSetup::GetUserKey(std::string_view name, int fallback) {
    return UserKey().GetInt(name, fallback);
}

std::uint32_t RCSSetup::GetUserKey(std::string_view name, std::uint32_t fallback) {
    return UserKey().FindDword(name).value_or(fallback);
}

std::string RCSSetup::GetUserKey(std::string_view name) {
    return UserKey().GetString(name);
}

void RCSSetup::SetUserKey(std::string_view name, std::uint32_t value) {
    Verify(UserKey().SetDword(name, value));
}

void RCSSetup::SetUserNameReg(std::string_view name) {
    Verify(UserKey().SetString("UserName", name));
    SetUserKey("UseRegName", 1);
}

std::string RCSSetup::GetUserNameReg() {
    return GetUserKey("UserName");
}

bool RCSSetup::GetAlwaysDiffState() {
    return UserKey().GetBool("AlwaysDiffState", false);
}

void RCSSetup::SetAlwaysDiffState(bool on) {
    SetUserKey("AlwaysDiffState", on);
}

bool RCSSetup::GetLastLockState() {
    return UserKey().GetBool("LastLockState", true);
}

void RCSSetup::SetLastLockState(bool on) {
    SetUserKey("LastLockState", on);
}

bool RCSSetup::GetLastCheckinCreateState() {
    return UserKey().GetBool("LastCheckinCreateState", true);
}

void RCSSetup::SetLastCheckinCreateState(bool on) {
    SetUserKey("LastCheckinCreateState", on);
}

bool RCSSetup::GetLastServerState() {
    return InvokedFromIis() || UserKey().GetBool("LastServerState", true);
}

void RCSSetup::SetLastServerState(bool completed) {
    // A hint: should it be lost, the next host that is not one of the product's programs loads the setup regardless.
    if (!InvokedFromIis()) Verify(UserKey().SetHint("LastServerState", completed));
}

bool RCSSetup::GetUseProjectsDirectory() {
    return UserKey().GetBool("UseProjectsDirectory", true);
}

bool RCSSetup::IsDemoMode() {
    return ProductKey(Hive::Machine).GetBool("BrowserDemoMode");
}

}  // namespace orvane
