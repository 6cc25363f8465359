#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentStamp.h"
#include "runners/History.h"

namespace orvane::rcs {

/// How much of an archive is read. Each extent includes those before it.
enum class Extent {
    Header,     ///< Symbolic names, locks and keyword mode; no revision.
    Revisions,  ///< Every revision without its log message, and the description.
    Logs,
    Texts,
};

/// An RCS archive as read from its file. Writer.h writes one.
struct Archive {
    /// How the text of one revision is stored.
    struct Delta {
        /// The index of the revision whose text `text` edits: on the trunk the next newer one, on a branch the next
        /// older one. The head, at index 0, has its whole text instead.
        std::size_t base = 0;
        std::string text;
    };

    struct Lock {
        std::string user;
        std::string number;
    };

    /// Which revisions' texts a reading keeps, one flag for each of `history.revisions`. Asked of the archive as read
    /// up to the texts.
    using TextChoice = std::function<std::vector<bool>(const Archive&)>;

    /// All throw `CommandError` for an archive that cannot be read or is damaged within the extent.
    static Archive Read(std::string_view path, Extent extent);
    /// To `Extent::Texts`, keeping only the texts chosen, so that the others take no memory.
    static Archive Read(std::string_view path, const TextChoice& choice);
    /// Read anew and not kept, with the file's stamp as it was opened, where it has one: for a reader on another
    /// thread that checks later whether the archive is still what it read.
    static Archive Read(std::string_view path, Extent extent, std::optional<ContentStamp>& stamp);
    static Archive Parse(std::string_view content, Extent extent);

    runners::History history;
    /// One for each of `history.revisions`.
    std::vector<Delta> deltas;
    std::vector<Lock> locks;
    /// With `Extent::Logs` and beyond: the indices of the revisions in the order in which the file holds their texts.
    std::vector<std::size_t> textOrder;
    /// The bytes of the file between the word "locks" and its ";".
    std::uint64_t locksBegin = 0;
    std::uint64_t locksEnd = 0;
};

}  // namespace orvane::rcs
