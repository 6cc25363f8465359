#include "runners/rcs/StoredTexts.h"

#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/RevisionText.h"

namespace orvane::rcs {

using namespace runners;

std::optional<std::vector<std::string>> StoredTexts(std::string_view path, const std::vector<std::string>& names) {
    try {
        // Only the texts on the way from the head to the revisions are kept, so a long history takes no memory.
        std::vector<std::size_t> chosen;
        Archive archive = Archive::Read(path, [&](const Archive& read) {
            if (read.history.IsBinary()) return std::vector<bool>();
            std::vector<const Revision*> revisions;
            for (const std::string& name : names) {
                const Revision* const revision = read.history.Select(name);
                if (revision == nullptr) return std::vector<bool>();
                revisions.push_back(revision);
                chosen.push_back(static_cast<std::size_t>(revision - read.history.revisions.data()));
            }
            return TextsNeeded(read, revisions);
        });
        if (chosen.size() != names.size()) return std::nullopt;

        std::vector<std::string> texts(names.size());
        std::optional<std::size_t> takesHead;
        for (std::size_t name = 0; name < names.size(); ++name) {
            // One copy of the head's text can be had without copying it, once the others are made from it.
            if (chosen[name] == 0 && !takesHead) {
                takesHead = name;
            } else {
                texts[name] = TextOf(archive, archive.history.revisions[chosen[name]]);
            }
        }
        if (takesHead) texts[*takesHead] = std::move(archive.deltas.front().text);
        for (const std::string& text : texts) {
            if (MayHoldKeyword(text)) return std::nullopt;
        }
        return texts;
    } catch (const CommandError&) {
        return std::nullopt;
    }
}

}  // namespace orvane::rcs
