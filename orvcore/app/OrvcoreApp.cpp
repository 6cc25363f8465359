#include "orvcore/app/OrvcoreApp.h"

#include <exception>
#include <memory>

#include "orvcore/app/PlugIns.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/setup/HostProgram.h"
#include "orvcore/setup/RcsSetup.h"
#include "platform/NamedMutex.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// Any program may host the library, and most have no business showing its errors.
bool HostShowsLoadErrors() {
    return HostIsOneOf({ServerProgram, "vhprop.exe", "folioman.exe"}) ||
           (HostIsOneOf({"setup.exe"}) && !RCSSetup::GetSetupFileName().empty());
}

}  // namespace

void COrvcoreApp::InitInstance() {
    InstallPlugIns();
    RCSSetup::InitProductRegistry();
    try {
        if (RCSSetup::InvokedFromIis()) {
            // Each request loads the setup of its own user.
            RCSSetup::gnuMutex = std::make_unique<NamedMutex>("ComCallGnu");
        } else {
            RCSSetup::LoadSetup(HostShowsLoadErrors(), true);
        }
        RCSFile::Initialize();
    } catch (const std::exception& failure) {
        TraceAssertion(failure.what());
    }
}

void COrvcoreApp::ExitInstance() {
    RCSSetup::gnuMutex.reset();
    RCSFile::StaticCleanup();
    RCSSetup::EndExternalUsers();
    RCSSetup::FreeSetup(true);
}

}  // namespace orvane
