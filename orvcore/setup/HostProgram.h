#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvane {

/// The workstation's server process.
inline constexpr std::string_view ServerProgram = "orvanesrv.exe";

/// Whether the command line of the program that hosts the library holds one of these file names, in any case.
bool HostIsOneOf(std::initializer_list<std::string_view> programs);

/// The path of one of the product's programs or other files in the System folder of the installation.
std::string SystemFile(std::string_view name);

}  // namespace orvane
