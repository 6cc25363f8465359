// How a Windows name for a program leads to a host program.

#include <sys/stat.h>
#include <unistd.h>

#include "platform/BuiltInProgram.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view ProgramExtension = ".exe";
constexpr std::string_view DefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

std::string_view WithoutExtension(std::string_view program) {
    if (EndsWithNoCase(program, ProgramExtension)) program.remove_suffix(ProgramExtension.size());
    return program;
}

bool IsExecutable(const std::string& hostPath) {
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(hostPath.c_str(), X_OK) == 0;
}

std::optional<std::string> ExecutableAt(std::string_view path) {
    const std::string_view bare = WithoutExtension(path);
    for (const std::string_view spelling : {bare, path}) {
        std::optional<std::string> hostPath = path.starts_with('/') ? std::string(spelling) : ToHostPath(spelling);
        if (hostPath && IsExecutable(*hostPath)) return hostPath;
        if (bare.size() == path.size()) break;  // Without the extension there is only the one spelling.
    }
    return std::nullopt;
}

std::optional<std::string> ExecutableOnSearchPath(std::string_view name) {
    const std::string searchPath = host::Environment("PATH");
    for (const std::string_view folder : Tokens(searchPath.empty() ? DefaultSearchPath : searchPath, ":")) {
        // A relative entry would run whatever lies in the user's current folder of documents.
        if (!folder.starts_with('/')) continue;
        if (auto found = ExecutableAt(Concat(folder, "/", name))) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindHostProgram(std::string_view program) {
    if (program.starts_with('/')) return ExecutableAt(program);
    const std::string_view name = program.substr(program.find_last_of("\\/") + 1);
    if (name.empty()) return std::nullopt;
    if (auto found = name == program ? ExecutableOnSearchPath(name) : ExecutableAt(program)) return found;
    return ExecutableAt(Concat(host::ExecutableFolder(), "\\", name));
}

bool ProgramExists(std::string_view program) {
    return BuiltInProgram::Find(program) || FindHostProgram(program);
}

std::string HostArgument(std::string_view argument) {
    if (argument.starts_with('/') || !NamesVolume(argument)) return std::string(argument);
    return ToHostPath(argument).value_or(std::string(argument));
}

}  // namespace orvane
