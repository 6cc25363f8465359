#include "orvcore/setup/HostProgram.h"

#include <algorithm>
#include <string>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ascii.h"
#include "platform/Host.h"

namespace orvane {

bool HostIsOneOf(std::initializer_list<std::string_view> programs) {
    const std::string commandLine = host::CommandLine();
    return std::ranges::any_of(
        programs, [&](std::string_view program) { return FindNoCase(commandLine, program) != std::string::npos; });
}

std::string SystemFile(std::string_view name) {
    return JoinPath(RCSSetup::TheSetup().GetProgramDir(true), name);
}

}  // namespace orvane
