// When the setup is loaded, reloaded and first written. How its files are read is in RcsSetupFiles.cpp.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/AddOnMannager.h"
#include "orvcore/setup/HostProgram.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/setup/SetupErrors.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr int FailCodeBase = 28500;
thread_local int failCode = 0;

bool HostIsProductProgram() {
    return HostIsOneOf({"folioman.exe", "vhadmin.exe", "quorlin.exe", "vhdiff.exe", "orvane.exe", "vedur.exe",
                        "vhprop.exe", "setup.exe"});
}

Message Describe(const SetupFileError& error) {
    if (error.cause == files::Error::AccessDenied) return {Severity::Error, Text::SetupAccessDenied, error.file};
    return {Severity::Error, Text::SetupReadError, error.what(),
            error.file,      error.number,         static_cast<int>(error.cause)};
}

}  // namespace

void RCSSetup::SetFailCode(int code) {
    failCode = FailCodeBase + code;
}

int RCSSetup::GetFailCode() {
    return failCode;
}

bool RCSSetup::FailCodeIsVersion() {
    return failCode % 100 == static_cast<int>(LoadFailure::NewerBuild);
}

RCSSetup* RCSSetup::LoadSetup(bool showErrors, bool initPrm) {
    if (SetupLoaded()) return GetSetup();
    InitProductRegistry();
    const std::string user = GetUserNameA();

    // A load that brought one program down must not bring down every other that happens to host the library.
    const bool lastLoadCompleted = GetLastServerState();
    SetLastServerState(false);
    if (!lastLoadCompleted && !HostIsProductProgram()) return nullptr;

    if (const auto error = LoadSetup()) {
        if (showErrors) error->Show();
        return nullptr;
    }
    RCSSetup& setup = TheSetup();
    if (!setup.SetCurrentUser(user)) {
        if (showErrors) ShowError(Text::UserNotAuthorized, user);
        FreeSetup();
        return nullptr;
    }
    // The server process loads the projects when a client asks for them.
    setup.InitSetup(false, !HostIsOneOf({ServerProgram}), initPrm);
    SetLastServerState(true);
    return &setup;
}

std::optional<Message> RCSSetup::LoadSetup() {
    const SysWaitCursor waiting;
    SetFailCode(0);
    std::optional<Message> error;
    try {
        RCSSetup& setup = Begin(false);
        setup.setupFileName = GetSetupFileName();
        setup.LoadSetupXml();
        return std::nullopt;
    } catch (const SetupFileError& failure) {
        error = Describe(failure);
    } catch (const std::exception&) {
        error.emplace(Severity::Error, FailCodeIsVersion() ? Text::SetupTooNew : Text::SetupLoadError, GetFailCode());
    }
    SetupContext::Get().DeleteSetup();
    return error;
}

void RCSSetup::InitSetup(bool reloaded, bool initProjects, bool initPrm) {
    sysParam.GetParams(initPrm, false, true);
    if (IsExternalUser() && IsDemoMode()) sysParam.hideProjects = true;
    if (initProjects) ProjectData::InitProjectsPrm();
    if (reloaded) {
        GetAddOnMannager().ReadDynamicXmlData(DynamicXmlFileName());
    } else {
        InitAddons();
    }
}

bool RCSSetup::ReloadSetup() {
    if (SetupLoaded()) TheSetup().SaveSetupIfChanged();

    const auto loading = SetupContext::LockUser();
    const std::string webUser = SetupContext::Renew().WebUser();
    if (const auto error = LoadSetup()) {
        ShowError(Text::SetupConflict);
        TraceAssertion(error->text);
        return false;
    }
    const std::string user = webUser.empty() ? GetUserNameA() : webUser;
    if (!TheSetup().SetCurrentUser(user)) {
        ShowError(Text::UserNotAuthorized, user);
        FreeSetup();
        return false;
    }
    TheSetup().InitSetup(true, true, true);
    return true;
}

void RCSSetup::MarkSetupFileTime() {
    setupFileTime_ = files::ModifiedTime(setupFileName);
    Verify(setupFileTime_ != 0);
}

bool RCSSetup::SetupChanged() {
    if (!Verify(SetupLoaded())) return false;
    RCSSetup& setup = TheSetup();
    setup.SaveSetupIfChanged();
    if (!GetLastServerState()) return false;

    const auto master = files::Examine(setup.setupFileName);
    if (!master) {
        SetLastServerState(false);
        return false;
    }
    return master->modified != setup.setupFileTime_ || ProjectData::ProjectSetupChanged(false);
}

bool RCSSetup::VerifySetup() {
    if (!SetupChanged() || !ReloadSetup()) return false;
    if (ProjectData::ProjectSetupChanged(true)) {
        ShowError(Text::SetupConflict);
        return false;
    }
    return true;
}

void RCSSetup::MarkSetupChanged() {
    Verify(TouchLater(GetSetupFileName()));
}

bool RCSSetup::SaveMaster(bool addUser, std::string_view oldRoot) {
    bool saved = false;
    try {
        if (isNew || addUser) TakeOverAsAdministrator();
        saved = WriteNewMaster() && ProjectData::SaveProjects(repositoryRoot, oldRoot);
    } catch (const std::exception& failure) {
        TraceAssertion(failure.what());
    }
    PrepareWorkstation(saved);
    return saved;
}

void RCSSetup::TakeOverAsAdministrator() {
    if (!isNew) {
        if (const auto previous = GetAdminUserName()) users.erase(*previous);
    }
    const std::string user = GetUserNameA();
    users.insert_or_assign(user, UserData(user, true));
    currentUserIsAdmin = true;
}

bool RCSSetup::WriteNewMaster() {
    if (isNew) createTime = Now();
    setupFileName = GetSetupFileName(repositoryRoot);
    SetSetupFileName(repositoryRoot);
    files::CreateDirectory(repositoryRoot);
    storedUsers_.reset();
    storedExtensions_.reset();
    if (!SaveArchive(true)) return false;
    Verify(SetupXml(*this).SaveExtensions());
    return true;
}

void RCSSetup::SaveWS() const {
    PrepareWorkstation(true);
}

void RCSSetup::PrepareWorkstation(bool setupIsUsable) const {
    InitAddonsDatabase();
    GetAddOnMannager().InitAllUpgradeTimers();
    SetProgramBase(programBase);
    SetLastServerState(setupIsUsable);
}

}  // namespace orvane
