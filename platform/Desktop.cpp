/*
 * Leaves the choice of program to the host's xdg tools: a file name is matched to a media type,
 * xdg-mime names the default program for that type, and xdg-open is started on the document or
 * address.
 */
#include "platform/Desktop.h"

#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// Lines of "weight:type:pattern", the weightiest first.
constexpr std::string_view MediaTypePatterns = "Z:\\usr\\share\\mime\\globs2";

std::optional<std::string> MediaTypeOf(std::string_view path) {
    // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
    const std::string_view name = path.substr(path.find_last_of("\\/") + 1);
    const std::string patterns = files::Read(MediaTypePatterns).value_or("");
    for (const std::string_view line : Lines(patterns)) {
        const std::vector<std::string_view> fields = Split(line, ':');
        // The first match wins, so the order of the lines decides: "50:text/plain:*.txt" gives
        // "text/plain" for "notes.txt".
        if (fields.size() >= 3 && files::MatchesPattern(name, fields[2])) return std::string(fields[1]);
    }
    return std::nullopt;
}

}  // namespace

bool Desktop::CanOpen(std::string_view path) {
    const std::optional<std::string> type = MediaTypeOf(path);
    return type && !Trim(RunProgram({.program = "xdg-mime", .arguments = {"query", "default", *type}}).output).empty();
}

bool Desktop::Open(std::string_view pathOrAddress) {
    // "C:\a.txt" also begins with a letter and holds a colon, hence the volume test. Only an
    // address skips the check for existence.
    const bool isAddress = !pathOrAddress.empty() && IsLetter(pathOrAddress.front()) && !NamesVolume(pathOrAddress) &&
                           pathOrAddress.find(':') != std::string_view::npos;
    if (!isAddress && !files::Exists(pathOrAddress)) return false;
    return StartProgram({.program = "xdg-open", .arguments = {HostArgument(pathOrAddress)}}).has_value();
}

bool OpenWithDesktop(std::string_view pathOrAddress) {
    return Installed<Desktop>().Open(pathOrAddress);
}

}  // namespace orvane
