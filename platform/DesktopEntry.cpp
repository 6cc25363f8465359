/*
 * Writes desktop entries, the small text files by which a desktop shows launchers and links. Text
 * passes through the escaping helpers before it is joined into an entry, and the entry replaces
 * its file as a whole.
 */
#include "platform/DesktopEntry.h"

#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/Url.h"

namespace orvane {
namespace {

std::string EscapeValue(std::string_view text) {
    // Backslashes go first; doubled later, they would spoil the "\n" and "\r" escapes added here.
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "\n", "\\n"), "\r", "\\r");
}

std::string QuoteForExec(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A single % would begin a field code in Exec, so "50%" is written as "50%%".
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

std::string HostProgramPath(std::string_view program) {
    // A program that is not found is still named, by its path less any ".exe".
    if (const auto installed = FindHostProgram(program)) return *installed;
    constexpr std::string_view suffix = ".exe";
    if (EndsWithNoCase(program, suffix)) program.remove_suffix(suffix.size());
    return DisplayPath(program);
}

}  // namespace

std::string DesktopFolder() {
    const std::string chosen = host::Environment("XDG_DESKTOP_DIR");
    return FromHostPath(chosen.empty() ? host::Environment("HOME") + "/Desktop" : chosen);
}

bool CreateDesktopShortcut(std::string_view name, std::string_view program, const std::vector<std::string>& arguments) {
    std::string command = QuoteForExec(HostProgramPath(program));
    for (const std::string& argument : arguments) command += ' ' + QuoteForExec(argument);
    // The command is escaped a second time, as a value: the argument a\b is quoted as "a\\b" and
    // stands in the file as "a\\\\b".
    const std::string entry = Concat("[Desktop Entry]\nType=Application\nName=", EscapeValue(name),
                                     "\nComment=", EscapeValue(name), "\nExec=", EscapeValue(command), "\n");

    const std::string folder = DesktopFolder();
    const auto file = ToHostPath(Concat(folder, "\\", name, ".desktop"));
    // The folder must exist before the staging, which creates its file beside the target.
    if (!file || !files::CreateDirectory(folder)) return false;
    constexpr unsigned executable = 0777;  // Desktops run no launcher that is not.
    // The mode is for a new launcher; one that is replaced keeps its own.
    auto staged = StagedFile::ForHostPath(*file, executable);
    return staged && staged->Content().Write(entry) && staged->Commit();
}

bool CreateLinkToFile(std::string_view link, std::string_view target, std::string_view description) {
    const std::string url = FileUrl(target);
    const std::string_view name = target.substr(target.rfind('\\') + 1);
    // A target that yields no URL fails before anything is written.
    return !url.empty() && files::Replace(link, Concat("[Desktop Entry]\nType=Link\nName=", EscapeValue(name),
                                                       "\nComment=", EscapeValue(description), "\nURL=", url, "\n"));
}

}  // namespace orvane
