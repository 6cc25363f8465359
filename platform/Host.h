#pragma once

#include <string>
#include <string_view>

// The workstation, the user and the program that the library runs in.
namespace orvane::host {

/// The host path of the Orvane home: `$ORVANE_HOME`, else `$XDG_DATA_HOME/orvane`, else `~/.local/share/orvane`.
/// It is created, with mode 0700, when it is missing. The environment is consulted on every call.
std::string Home();

/// The host path of the folder in which the desktop keeps a user's data: `$XDG_DATA_HOME`, else `~/.local/share`.
std::string DesktopDataHome();

/// `$LOGNAME`, else the name in the password database.
std::string LogonName();

/// `$COMPUTERNAME`, else the first label of the host's name; in capitals.
std::string ComputerName();

/// Tells this run of the operating system from every other: a file written without a sync in another one may have lost
/// its content since. Empty when the system does not tell.
const std::string& BootSession();

/// Tells this machine from every other that may share a folder with it, whatever their names.
const std::string& MachineId();

/// The value of an environment variable; empty when it is not set.
std::string Environment(std::string_view name);

/// How the program that loads the library presents itself.
struct Identity {
    std::string commandLine;  ///< Begins with the program's Windows name, as in `folioman.exe /p`.
    bool isWebServer = false;
};

/// Call before the library starts. Until then the command line is the process's own name followed by ".exe".
void SetIdentity(Identity identity);
std::string CommandLine();
bool IsWebServer();

/// Well-known folders, as Windows paths without a final backslash.
std::string ProgramFilesFolder();          ///< `C:\Program Files`
std::string WindowsFolder();               ///< `C:\Windows`
std::string ApplicationDataFolder();       ///< `C:\Application Data`
std::string LocalApplicationDataFolder();  ///< `C:\Local Application Data`
std::string ExecutableFolder();            ///< Where the running program is.

}  // namespace orvane::host
