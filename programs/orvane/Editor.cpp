/*
 * Writes a template to a draft file, runs an editor on it in a child process, waits for that to
 * end, then reads the draft back and filters it. A failed write, a failed editor or an empty
 * result is reported through Fail and ends in nullopt.
 */
#include "programs/orvane/Editor.h"

#include <cerrno>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {
namespace {

// A variable that is set but blank counts as unset, so a blank VISUAL still lets EDITOR decide.
std::string EditorCommand() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && !Trim(value).empty()) return value;
    }
    return "vi";
}

/// The variable may hold arguments, as "emacs -nw" does, so a shell reads it; the file is its own argument.
std::optional<int> RunEditor(const std::string& command, const std::string& file) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // For "emacs -nw" the script is: emacs -nw "$1". The argument after the script becomes $0
        // and the file $1, so the shell never splits or expands the path.
        const std::string script = command + " \"$1\"";
        execl("/bin/sh", "sh", "-c", script.c_str(), "orvane-editor", file.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit keeps the child from flushing stdio buffers copied
        // from the parent.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

std::string Template(const std::vector<std::string>& files) {
    std::string text = "\n# The log message of the new revision of:\n";
    for (const std::string& file : files) text += Concat("#   ", file, "\n");
    return text + "# Lines that begin with '#' are left out. An empty message checks nothing in.\n";
}

}  // namespace

std::optional<std::string> EditMessage(const std::vector<std::string>& files) {
    const Scratch draft = Scratch::NewFile("message", ".txt");
    const std::optional<std::string> onHost = ToHostPath(draft.Path());
    if (!onHost || !files::Write(draft.Path(), Template(files))) {
        Fail("cannot write the draft of the log message");
        return std::nullopt;
    }
    const std::string command = EditorCommand();
    // An empty optional also differs from 0, so a failed fork or an editor killed by a signal ends
    // here too.
    if (RunEditor(command, *onHost) != 0) {
        Fail(Concat("the editor '", command, "' failed; nothing was checked in"));
        return std::nullopt;
    }
    const std::string written = files::Read(draft.Path()).value_or("");
    std::string message;
    for (const std::string_view line : Lines(written)) {
        if (!line.starts_with('#')) message += Concat(line, "\n");
    }
    message = std::string(Trim(message));
    if (message.empty()) {
        Fail("the log message is empty; nothing was checked in");
        return std::nullopt;
    }
    return message;
}

}  // namespace orvane::cli
