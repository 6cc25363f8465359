#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orvcore/util/CStrMap.h"
#include "platform/CArchive.h"
#include "platform/File.h"

// The file in which the records of one work folder are kept (see docs/formats.md): a table of slots, one for each
// name, and the records that they lead to. A command that names a few files reads only their slots and their records,
// and a save of a few records writes only those and their slots, so that neither grows with the folder.
//
// Nothing here waits for the disk. Each slot holds the checksum of its record, so that a record which a writer at
// work, a failure or a power cut left short, mixed or damaged counts as absent, never as another; an old one tells old
// times, which make its file be compared with its archive afresh.
namespace orvane::cli::records {

/// A file's record as it was saved.
struct Saved {
    std::string_view name;  ///< The file's name in lower case.
    /// The run of the system that saved it; empty for a record from before runs were told apart, which every run
    /// believes.
    std::string_view boot;
    std::string_view record;
};

/// Records read from the file, which they point into.
class Snapshot {
public:
    /// Every record of the file; none when it is missing or damaged. A file of the earlier form, in which one mark
    /// told the run of all its records, is read too.
    static Snapshot ReadAll(const std::string& path);

    std::optional<Saved> Find(std::string_view name) const;
    /// In the order of their names.
    std::vector<Saved> All() const;

private:
    friend class Index;
    static Snapshot Of(std::string bytes);
    std::optional<std::uint32_t> SlotOf(std::string_view name) const;

    /// Where the records lie. It is not moved, so that they stay where they point.
    std::unique_ptr<CArchive> bytes_ = std::make_unique<CArchive>(CArchive::Loading({}));
    /// Of a file in slots: by slot, 1 and the place in `records_` of the record that it leads to, where that is whole;
    /// else 0.
    std::vector<std::uint32_t> bySlot_;
    /// Of a file in slots, the whole ones in the order of their slots; else those of a file of the earlier form, or
    /// the one found by itself, in the order of their names.
    std::vector<Saved> records_;
};

/// Looks records up one at a time, reading their slots and their bytes alone.
class Index {
public:
    /// All the records instead where the file is better read whole: small, of the earlier form, or missing.
    static std::variant<Index, Snapshot> Open(const std::string& path);

    /// Holds the one record, if there is one under the name that is whole.
    Snapshot Find(std::string_view name);

private:
    Index(File file, std::uint32_t slots, std::uint64_t size) : file_(std::move(file)), slots_(slots), size_(size) {}

    File file_;
    std::uint32_t slots_;
    std::uint64_t size_;
};

/// Saves the records, by name, as saved in the run `boot`, over those of the same names; the others stay. The caller
/// keeps other writers away meanwhile.
bool Save(const std::string& path, const CStrMap<std::string>& changed, std::string_view boot);

}  // namespace orvane::cli::records
