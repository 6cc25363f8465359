#include "platform/ViewFileButton.h"

#include "platform/Desktop.h"
#include "platform/Process.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

/// The path of a program may hold blanks without being quoted, so it is tried whole first.
Command ViewerCommand(const std::string& viewer) {
    return FindHostProgram(viewer) ? Command{.program = viewer} : CommandFromLine(viewer);
}

}  // namespace

ViewFileButton::ViewFileButton(std::string_view path, std::string_view userViewer)
    : path_(path), userViewer_(userViewer) {}

bool ViewFileButton::AssociationValid() const {
    return Installed<Desktop>().CanOpen(path_);
}

bool ViewFileButton::UserViewerValid() const {
    return FindHostProgram(ViewerCommand(userViewer_).program).has_value();
}

bool ViewFileButton::DoAction() const {
    if (userViewer_.empty()) return OpenWithDesktop(path_);
    Command command = ViewerCommand(userViewer_);
    command.arguments.push_back(HostArgument(path_));
    return StartProgram(command).has_value();
}

}  // namespace orvane
