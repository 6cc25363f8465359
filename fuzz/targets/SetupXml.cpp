#include "fuzz/Target.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"

namespace orvane::fuzz {

namespace {

std::vector<std::string> storedFiles;

}  // namespace

/// The first byte of an input chooses the setup or project file that the rest replaces.
std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const std::string& folder : {Repository().Root(), Repository().Archive()}) {
        for (const files::Entry& entry : files::Find(folder, "*")) {
            if (entry.isFolder || entry.name.ends_with(".cpb")) continue;
            storedFiles.push_back(JoinPath(folder, entry.name));
            seeds.push_back(Choosing(seeds.size(), test::Content(storedFiles.back())));
        }
    }
    return seeds;
}

void Feed(std::string_view bytes) {
    LoadWithOneOf(storedFiles, bytes);
}

}  // namespace orvane::fuzz
