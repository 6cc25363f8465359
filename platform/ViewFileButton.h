#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// Shows one file: with a viewer of the user's choice, or else with the program that the desktop has for it.
class ViewFileButton {
public:
    /// `userViewer` is a program, or a Windows command line to which the file is added.
    explicit ViewFileButton(std::string_view path, std::string_view userViewer = {});

    const std::string& Path() const { return path_; }
    const std::string& UserViewer() const { return userViewer_; }
    void SetUserViewer(std::string_view userViewer) { userViewer_ = userViewer; }

    /// Whether the desktop has a program for this kind of file.
    bool AssociationValid() const;

    /// Whether a viewer is set and its program exists.
    bool UserViewerValid() const;

    /// Starts the program without waiting for it. False when it could not be started.
    bool DoAction() const;

private:
    std::string path_;
    std::string userViewer_;
};

}  // namespace orvane
