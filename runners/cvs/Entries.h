#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::cvs {

/// What CVS remembers of one work file.
struct Entry {
    std::string revision;
    std::string timestamp;
    std::string options;
    /// "T" and a tag, or "D" and a date, when the file is held to a branch or revision.
    std::string sticky;

    bool IsBinary() const { return options == "-kb"; }
    /// Both until the next commit.
    bool IsAdded() const { return revision == "0"; }
    bool IsRemoved() const { return revision.starts_with('-'); }
};

/// The file "CVS/Entries" of a work folder, with the changes that "CVS/Entries.Log" holds. Empty for any other folder.
class Entries {
public:
    explicit Entries(std::string_view folder);

    /// Null when the file is unknown.
    const Entry* Find(std::string_view name) const;

    /// Takes back an addition or removal that is not committed yet. False when there is none.
    bool Unschedule(std::string_view name);

    /// For a sub-folder that is gone: a command on the whole folder would stumble over it. False when it is unknown.
    bool ForgetFolder(const std::string& name) { return otherLines_.erase(name) > 0; }

    bool Save() const;

    /// The sub-folders that CVS knows of.
    std::vector<std::string> Folders() const;

    std::map<std::string, Entry, std::less<>> byName;

private:
    void Apply(std::string_view line, bool remove);

    std::string path_;
    std::map<std::string, std::string> otherLines_;
};

/// The first line of another file in a work folder's "CVS" folder, such as "Repository"; empty when there is none.
std::string ReadAdminFile(std::string_view folder, std::string_view name);

}  // namespace orvane::cvs
