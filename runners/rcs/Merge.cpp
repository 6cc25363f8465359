// The command "diff3".

#include <algorithm>
#include <array>

#include "platform/Process.h"
#include "platform/TempFiles.h"
#include "runners/CommandError.h"
#include "runners/LineEnds.h"
#include "runners/rcs/Commands.h"

namespace orvane::rcs {

using namespace runners;

namespace {

constexpr int Merged = 0;
constexpr int MergedWithConflicts = 1;

struct Input {
    std::string label;
    std::string text;

    bool EndsMidLine() const { return !text.empty() && !text.ends_with('\n'); }
};

/// The first file, the base and the second file.
using Inputs = std::array<Input, 3>;

Inputs ReadInputs(const Arguments& arguments) {
    Inputs inputs;
    if (arguments.files.size() != inputs.size()) throw CommandError("three files are needed");
    std::vector<std::string> labels;
    for (const std::string& option : arguments.options) {
        if (option.starts_with("-L")) labels.push_back(option.substr(2));
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& path = arguments.files[i];
        inputs[i] = {i < labels.size() ? labels[i] : DisplayPath(path), *Checked(files::Read(path), path)};
    }
    return inputs;
}

/// Those of the last input that has any. A line that ends CR CR LF is stored as it stands and tells nothing, as
/// either form keeps it; the first other line end tells whether the text's line ends are CR LF or LF.
LineEnds LineEndsOf(const Inputs& inputs) {
    for (auto input = inputs.rbegin(); input != inputs.rend(); ++input) {
        const std::string_view text = input->text;
        for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', end + 1)) {
            const std::string_view line = text.substr(0, end);
            if (line.ends_with("\r\r")) continue;
            return line.ends_with('\r') ? LineEnds::Working : LineEnds::Unchanged;
        }
    }
    return LineEnds::Unchanged;
}

/// Every input is given a last line end, or diff3 would glue a conflict mark to its last line.
ProcessResult RunDiff3(const Inputs& inputs, bool forceText) {
    const Scratch folder = Checked(Scratch::NewFolder("mrg"), GetSystemTempFolder());
    Command command{.program = "diff3", .arguments = {"-E", "-m"}, .folder = folder.Path()};
    if (forceText) command.arguments.emplace_back("-a");
    for (const Input& input : inputs) command.arguments.push_back("--label=" + input.label);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string name = std::to_string(i);
        const std::string text = Convert(inputs[i].text, LineEnds::Stored) + (inputs[i].EndsMidLine() ? "\n" : "");
        Checked(files::Write(folder / name, text), folder / name);
        command.arguments.push_back(name);
    }
    ProcessResult result = RunProgram(command);
    if (result.status != Merged && result.status != MergedWithConflicts) {
        throw CommandError(result.started ? result.errors : "diff3 could not be started");
    }
    return result;
}

/// Whether the last line has an end merges like any other change: the side that altered it decides.
void RestoreLastLine(const Inputs& inputs, std::string& merged) {
    const auto& [first, base, second] = inputs;
    const bool endsMidLine = second.EndsMidLine() != base.EndsMidLine() ? second.EndsMidLine() : first.EndsMidLine();
    const bool endsInMark = merged.ends_with(Concat(">>>>>>> ", second.label, "\n"));
    if (endsMidLine && !endsInMark && merged.ends_with('\n')) merged.pop_back();
}

}  // namespace

bool Merge(const Call& call) {
    const Arguments arguments(call);
    const Inputs inputs = ReadInputs(arguments);
    ProcessResult result = RunDiff3(inputs, arguments.Has('a'));
    if (const std::optional<std::string> output = arguments.Value('O')) {
        RestoreLastLine(inputs, result.output);
        Destination{*output}.Receive(Convert(result.output, LineEndsOf(inputs)));
    }
    return result.status == Merged;
}

}  // namespace orvane::rcs
