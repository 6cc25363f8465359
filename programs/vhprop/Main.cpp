// vhprop: opens the property sheet of a project, or of the whole repository.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>
#include <QApplication>

#include "orvcore/app/OrvcoreApp.h"
#include "orvcore/setup/DamagedHives.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/RepositoryPresence.h"
#include "orvcore/ui/Windows.h"
#include "orvcore/ui/projects/PropertiesCommand.h"
#include "platform/Ascii.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Seam.h"
#include "platform/UserInterface.h"

namespace orvane {
namespace {

enum ExitStatus { Confirmed = 0, NotChanged = 1, BadUsage = 2 };

/// Says on standard error why no sheet will open.
class Terminal : public UserInterface {
public:
    Message::Reply Present(const Message& message) override {
        std::cerr << "vhprop: " << message.text << '\n';
        return UserInterface::Present(message);
    }
};

/// "/p", alone or with a page letter: how the library and the desktop's Properties command ask for the system sheet.
bool IsDesktopSwitch(std::string_view argument) {
    return argument == "/p" || (argument.size() == 3 && argument.starts_with("/p") && IsLetter(argument[2]));
}

bool HasDisplay() {
    return !(host::Environment("DISPLAY") + host::Environment("WAYLAND_DISPLAY") + host::Environment("QT_QPA_PLATFORM"))
                .empty();
}

int Run(int argc, char** argv) {
    CLI::App arguments("Opens the properties of the Orvane project in FOLDER, or creates a project there.", "vhprop");
    std::string folder = ".";
    bool system = false;
    auto* folderOption = arguments.add_option("FOLDER", folder, "A work folder (default: the current one)");
    arguments.add_flag("--system", system, "Open the properties that all projects inherit")->excludes(folderOption);
    arguments.set_version_flag("--version", std::string("vhprop ") + ORVANE_VERSION);
    try {
        arguments.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and the version go to standard output, as asked.
        if (error.get_exit_code() == 0) return arguments.exit(error) == 0 ? Confirmed : BadUsage;
        std::cerr << "vhprop: " << error.what() << "; see 'vhprop --help'\n";
        return BadUsage;
    }
    const bool fromDesktop = IsDesktopSwitch(folder);
    const auto command =
        system || fromDesktop ? PropertiesCommand::ForSystem() : PropertiesCommand::ForFolder(TypedPath(folder));

    Terminal terminal;
    const Installation<UserInterface> printing(terminal);
    std::optional<QApplication> application;
    InstalledWindows windows;
    const auto openDisplay = [&] {
        if (application || !HasDisplay()) return;
        application.emplace(argc, argv);
        windows = InstallWindows();
    };

    // Whoever comes from the desktop has no terminal on which to read a refusal.
    if (fromDesktop) openDisplay();
    host::SetIdentity({.commandLine = "vhprop.exe"});
    // A new workstation has no setup to load; the command line makes one. A damaged hive is told first: it may be why.
    const bool hasSetup = !RCSSetup::GetSetupFileName().empty();
    TellOfDamagedHives();
    if (!hasSetup) {
        ShowError("This workstation has no repository yet. Make one, and a project, with 'orvane init' in the folder "
                  "that holds your documents; then open its properties here.");
        return NotChanged;
    }
    // A repository that has gone is named, with the ways back, as the command line names it.
    if (!RepositoryIsThere(RCSSetup::GetSetupFileName())) return NotChanged;
    const COrvcoreApp library;
    TellOfDamagedHives();
    if (!command.IsAllowed()) return NotChanged;

    openDisplay();
    if (!application) {
        ShowError("There is no display on which to show the properties.");
        return NotChanged;
    }
    return command.Run() ? Confirmed : NotChanged;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::Run(argc, argv);
}
