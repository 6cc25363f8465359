// The setup inside the web server, where every request names its user.

#include <atomic>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Belongs to the process, not to a user or a request. It is atomic because requests on several
// threads set and read it.
std::atomic<RCSSetup::IisServerMode> iisServerMode = RCSSetup::IisServerMode::None;

bool ValidateCacheDirIis(std::string& error) {
    const std::string& folder = RCSSetup::TheSetup().sysParam.cachePath;
    // An empty folder fails at once, without a call to `ValidateCacheDir`.
    if (!folder.empty() && RCSSetup::ValidateCacheDir(folder, false)) return true;
    error = Format(Text::WebWorkFolderNotWritable, folder);
    return false;
}

bool ValidateTempDirIis(std::string& error) {
    const std::string webRoot = ProductKey(Hive::Machine).GetString(RCSSetup::WebrootEntry);
    if (!Verify(!webRoot.empty())) return false;
    const std::string folder = webRoot + "\\Temp";
    if (files::CreateDirectory(folder)) return true;
    error = Format(Text::WebTempFolderNotWritable, folder);
    return false;
}

bool ValidateIisDir(std::string& error) {
    return ValidateCacheDirIis(error) && ValidateTempDirIis(error);
}

}  // namespace

bool RCSSetup::InvokedFromIis() {
    return host::IsWebServer();
}

bool RCSSetup::IsExternalUser() {
    return iisServerMode != IisServerMode::None;
}

bool RCSSetup::IsIisNative() {
    return iisServerMode == IisServerMode::Native;
}

bool RCSSetup::IsIisBrowser() {
    return iisServerMode == IisServerMode::Browser;
}

// The order matters: `SetUser` binds the thread first, because `LockUser` gives an unbound thread
// a lock that holds nothing. The lock then lasts until the method returns, so a second request of
// the same user waits for the load and finds its result, while other users load at the same time.
bool RCSSetup::SetExternalUser(std::string_view user, std::string& error, bool external, bool forceReload) {
    Verify(InvokedFromIis());
    SetupContext::SetUser(user);
    const auto loading = SetupContext::LockUser();
    InitProductRegistry();
    iisServerMode = external ? IisServerMode::Native : IisServerMode::Browser;

    error.clear();
    const bool hadSetup = SetupLoaded();
    if (hadSetup && !forceReload && !SetupChanged()) return true;
    TraceEvent(forceReload ? "Reload flag" : hadSetup ? "SetupChanged" : "New", user);

    FreeSetup();
    if (const auto failure = LoadSetup()) {
        error = failure->text;
    } else if (!TheSetup().SetCurrentUser(user)) {
        // The setup is dropped again, so that the next request for this name does not take it for
        // loaded and pass the early return above without a check of the user.
        FreeSetup();
        error = Format(Text::UserNotAuthorized, user);
    }
    if (!error.empty()) {
        TraceEvent("Error", error);
        return false;
    }
    TheSetup().InitSetup(hadSetup, true, false);
    return ValidateIisDir(error);
}

void RCSSetup::EndExternalUsers() {
    SetupContext::Cleanup();
    iisServerMode = IisServerMode::None;
}

// True for a setup file on a local drive or on a share of this computer. A drive letter is first
// resolved to its connection: if "X:" leads to "\\SRV\data", the answer is true only on the
// computer SRV.
bool RCSSetup::ValidIIsSetupFileName() {
    std::string name = GetSetupFileName();
    if (!Verify(!name.empty())) return false;
    if (!name.starts_with("\\\\")) {
        name = GetDriveConnection(name.substr(0, 1) + ':');
        if (name.empty()) return true;
    }
    // NetBIOS names have at most 15 characters, so a host name of 17 is compared by its first 15.
    constexpr std::size_t longestComputerName = 15;
    return PathStartsWith(name, Concat("\\\\", host::ComputerName().substr(0, longestComputerName)));
}

}  // namespace orvane
