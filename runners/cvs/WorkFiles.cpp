#include "runners/cvs/WorkFiles.h"

#include <algorithm>

#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/LineEnds.h"
#include "runners/cvs/Entries.h"

namespace orvane::cvs {

using namespace runners;

namespace {

using Paths = std::vector<std::string>;

void FindTextFiles(const std::string& folder, const std::vector<std::string>& names, Paths& found) {
    for (const auto& [name, entry] : Entries(folder).byName) {
        const bool wanted = names.empty() || std::ranges::find(names, name) != names.end();
        const std::string path = Concat(folder, "\\", name);
        if (wanted && !entry.IsBinary() && files::IsFile(path)) found.push_back(path);
    }
    if (!names.empty()) return;
    for (const files::Entry& entry : files::Find(folder, "*")) {
        const std::string path = Concat(folder, "\\", entry.name);
        if (entry.isFolder && !entry.isLink && IsWorkFolder(path)) FindTextFiles(path, names, found);
    }
}

Paths TextFiles(std::string_view folder, const std::vector<std::string>& names) {
    Paths found;
    FindTextFiles(std::string(folder), names, found);
    return found;
}

/// True when the file had to be changed.
bool ConvertInPlace(const std::string& path, LineEnds lineEnds) {
    const std::time_t modified = files::ModifiedTime(path);
    const std::string content = *Checked(files::Read(path), path);
    const std::string converted = Convert(content, lineEnds);
    if (converted.size() == content.size()) return false;
    Destination{.path = path, .modified = modified}.Receive(converted);
    return true;
}

/// By now the command's outcome is settled, and a file that keeps its LF has lost nothing.
void GiveWorkingLineEnds(const Paths& paths) {
    for (const std::string& path : paths) {
        try {
            ConvertInPlace(path, LineEnds::Working);
        } catch (const CommandError& error) {
            TraceAssertion(error.what());
        }
    }
}

}  // namespace

void WithStoredLineEnds(std::string_view folder, const std::vector<std::string>& names, bool unixLineEnds,
                        const std::function<void()>& run) {
    Paths converted;
    try {
        for (const std::string& path : TextFiles(folder, names)) {
            if (ConvertInPlace(path, LineEnds::Stored)) converted.push_back(path);
        }
        run();
    } catch (const CommandError&) {
        GiveWorkingLineEnds(converted);
        throw;
    }
    if (!unixLineEnds) GiveWorkingLineEnds(TextFiles(folder, names));
}

bool IsWorkFolder(std::string_view folder) {
    return files::IsFolder(Concat(folder, "\\CVS"));
}

}  // namespace orvane::cvs
