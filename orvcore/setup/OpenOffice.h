#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// The path of one of OpenOffice's programs, such as "soffice.exe". When there is none, `error` says why.
std::optional<std::string> FindOpenOfficeProgram(std::string_view fileName, std::string& error);

}  // namespace orvane
