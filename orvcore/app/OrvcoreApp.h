#pragma once

namespace orvane {

/// Starts the library in its host and stops it. Nothing happens before `InitInstance`; a host first says who it is
/// (`host::SetIdentity`) and installs its windows.
class COrvcoreApp {
public:
    /// Plugs in the runners and the back-ends, and on the desktop loads the registered repository. The library starts
    /// even when that fails: `RCSSetup::SetupLoaded` tells.
    static void InitInstance();
    /// Releases what was loaded, without saving anything. `InitInstance` may be called again afterwards.
    static void ExitInstance();

    /// The library is started for as long as this object lives.
    COrvcoreApp() { InitInstance(); }
    ~COrvcoreApp() { ExitInstance(); }
    COrvcoreApp(const COrvcoreApp&) = delete;
    COrvcoreApp& operator=(const COrvcoreApp&) = delete;
};

}  // namespace orvane
