/*
 * Loads a work folder's entries into two maps, file lines by name and the remaining lines as raw
 * text, and writes them back on request. The constructor applies the main file first and the log's
 * changes on top of it, so a later line for the same name wins. Changes made in memory reach the
 * disk only through `Save`.
 */
#include "runners/cvs/Entries.h"

#include <vector>

#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane::cvs {

Entries::Entries(std::string_view folder) : path_(Concat(folder, "\\CVS\\Entries")) {
    const std::string entries = files::Read(path_).value_or("");
    for (const std::string_view line : Lines(entries)) Apply(line, false);
    const std::string changes = files::Read(path_ + ".Log").value_or("");
    for (const std::string_view line : Lines(changes)) {
        if (line.starts_with("A ") || line.starts_with("R ")) Apply(line.substr(2), line.starts_with('R'));
    }
}

// Splitting "/a.c/1.4/time/-kb/Tbeta" at the slashes gives six fields, the first of them empty. A
// folder's "D/sub////" gives six as well and is filed under "sub", while a bare "D" is its own
// key. A file line with fewer fields is skipped.
void Entries::Apply(std::string_view line, bool remove) {
    enum Field { Kind, Name, Revision, Timestamp, Options, Sticky, Count };
    const std::vector<std::string_view> fields = Split(line, '/');
    const auto field = [&](Field index) { return fields.size() < Count ? std::string() : std::string(fields[index]); };
    if (!line.starts_with('/')) {
        const std::string key = fields.size() < Count ? std::string(line) : field(Name);
        otherLines_[key] = line;
        if (remove) otherLines_.erase(key);
    } else if (remove) {
        byName.erase(field(Name));
    } else if (fields.size() >= Count) {
        byName[field(Name)] = {field(Revision), field(Timestamp), field(Options), field(Sticky)};
    }
}

const Entry* Entries::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : &found->second;
}

bool Entries::Unschedule(std::string_view name) {
    const auto found = byName.find(name);
    if (found == byName.end() || !(found->second.IsAdded() || found->second.IsRemoved())) return false;
    if (found->second.IsAdded()) {
        byName.erase(found);
    } else {
        // A removal is only a minus before the number: "-1.4" becomes "1.4" again.
        found->second.revision.erase(0, 1);
    }
    return true;
}

std::vector<std::string> Entries::Folders() const {
    std::vector<std::string> folders;
    for (const auto& [key, line] : otherLines_) {
        if (line.starts_with("D/")) folders.push_back(key);
    }
    return folders;
}

bool Entries::Save() const {
    std::string text;
    for (const auto& [name, entry] : byName) {
        text +=
            Concat("/", name, "/", entry.revision, "/", entry.timestamp, "/", entry.options, "/", entry.sticky, "\n");
    }
    for (const auto& [key, line] : otherLines_) text += line + '\n';
    const std::string log = path_ + ".Log";
    // The log goes only once the new file is in place, so a failed write loses no changes. If it
    // stayed, the next load would apply its lines again and could bring back a forgotten folder.
    return files::Replace(path_, text) && (!files::Exists(log) || files::Delete(log));
}

std::string ReadAdminFile(std::string_view folder, std::string_view name) {
    const std::string text = files::Read(Concat(folder, "\\CVS\\", name)).value_or("");
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace orvane::cvs
