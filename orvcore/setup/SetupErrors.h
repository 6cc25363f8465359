#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Files.h"

// What ends the load of a setup. Neither exception leaves `RCSSetup::LoadSetup`.
namespace orvane {

/// The user sees these numbers, plus 28500.
enum class LoadFailure {
    NoStartMarker = 1,
    NewerBuild = 2,
    LegacySetupDate = 8,
    LegacyCreateTime = 9,
    NoEndMarker = 10,
    LegacyRootProject = 11,
    CreateTimeEdited = 20,
    SetupDateEdited = 21,
    NoVersion = 23,
    RootProjectUnreadable = 24,
    MasterUnreadable = 25,
    UsersUnreadable = 26,
    ParseErrors = 40,  ///< Plus the `XmlError`.
};

/// The files, XML or binary, were refused; `RCSSetup::GetFailCode` says why.
struct CSetupLoadError : std::runtime_error {
    CSetupLoadError() : std::runtime_error("the setup files were refused") {}
};

/// A file could not be opened, for the reason that `files::LastError` gives when this is constructed.
struct SetupFileError : std::runtime_error {
    explicit SetupFileError(std::string_view path) : std::runtime_error(files::LastErrorText()), file(path) {}

    int number = errno;
    std::string file;
    files::Error cause = files::LastError();
};

}  // namespace orvane
