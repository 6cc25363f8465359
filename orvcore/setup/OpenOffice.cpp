#include "orvcore/setup/OpenOffice.h"

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane {

std::optional<std::string> FindOpenOfficeProgram(std::string_view fileName, std::string& error) {
    constexpr std::string_view key = R"(SOFTWARE\OpenOffice.org\UNO\InstallPath)";
    std::string folder = RegKey(Hive::Machine, key).GetString(UnnamedValue);
    if (folder.empty()) folder = RegKey(Hive::User, key).GetString(UnnamedValue);
    if (folder.empty()) {
        error = Concat("Cannot find OpenOffice installation path.\nRegistry key '", key, "' missing.");
        return std::nullopt;
    }
    std::string program = Concat(folder, "\\", fileName);
    if (ProgramExists(program) || files::IsFile(program)) return program;
    error = Concat("'", DisplayPath(program), "' not found.");
    return std::nullopt;
}

}  // namespace orvane
