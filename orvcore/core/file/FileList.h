#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvane {

class RCSFile;

/// A selection of files, in order and each at most once. It does not own them.
class FileList {
public:
    struct TopFolder {
        std::string folder;    ///< The shortest of the files' work folders.
        bool several = false;  ///< They lie in more than one.
    };

    /// The file's index; empty when it is in the list already.
    std::optional<std::size_t> Add(RCSFile* file);
    void RemoveAt(std::size_t index);
    void RemoveAll();
    /// Destroys the files too. For a list of files that were released from `RCSFile::CreateRCSFile`'s pointers.
    void RemoveAllAndRelease();

    TopFolder GetTopFolder() const;

    std::size_t size() const { return files_.size(); }
    bool empty() const { return files_.empty(); }
    RCSFile* operator[](std::size_t index) const { return files_[index]; }
    auto begin() const { return files_.begin(); }
    auto end() const { return files_.end(); }

private:
    std::vector<RCSFile*> files_;
    std::unordered_set<const RCSFile*> members_;
};

}  // namespace orvane
