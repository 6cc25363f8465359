#include "programs/orvane/RecordsFile.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <type_traits>

#include "platform/CArchive.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane::cli::records {
namespace {

// The layout: a header, the table of slots, then the records that the slots lead to, each where it was appended.
constexpr std::string_view Magic("\x7f"
                                 "ORVREC\n",
                                 8);
constexpr std::size_t HeaderSize = 32;
constexpr std::size_t SlotSize = 20;
constexpr std::uint32_t FewestSlots = 4;
/// Slots are read this many at a time: a name's slot is rarely more than a few places past the one its hash gives.
constexpr std::uint32_t SlotsRead = 16;
/// A file of up to this size is read whole at once, which costs no more than reading a few slots and records.
constexpr std::uint64_t ReadWholeUpTo = 64 * 1024;
/// How much of the file may be records that no slot leads to any longer, beyond as much again as those it leads to,
/// before a save writes it anew.
constexpr std::uint64_t SpareBytes = 64 * 1024;

/// A little-endian number of `Size` bytes. A table of slots is read many times over, so this is one load where it can
/// be.
template <std::size_t Size>
std::uint64_t NumberAt(std::string_view bytes, std::size_t at) {
    using Number = std::conditional_t<Size == 4, std::uint32_t, std::uint64_t>;
    static_assert(sizeof(Number) == Size);
    Number number = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&number, bytes.data() + at, Size);
    } else {
        for (std::size_t i = 0; i < Size; ++i)
            number |= Number{static_cast<unsigned char>(bytes[at + i])} << (i * CHAR_BIT);
    }
    return number;
}

template <std::size_t Size>
void AppendNumber(std::string& bytes, std::uint64_t number) {
    for (std::size_t i = 0; i < Size; ++i) bytes.push_back(static_cast<char>(number >> (i * CHAR_BIT)));
}

std::uint32_t HashOf(std::string_view name) {
    return Checksum(name);
}

/// Magic, slot count, slots in use, bytes of the entries that slots lead to, a word kept 0, and the checksum of the
/// bytes before it. The counts only tell when the file is to be written anew, so a stale one does no harm.
struct Header {
    std::uint32_t slots = 0;  ///< A power of two.
    std::uint32_t used = 0;
    std::uint64_t live = 0;

    std::uint64_t TableEnd() const { return HeaderSize + std::uint64_t{slots} * SlotSize; }

    static std::optional<Header> Parse(std::string_view bytes) {
        if (bytes.size() < HeaderSize || !bytes.starts_with(Magic)) return std::nullopt;
        if (NumberAt<4>(bytes, HeaderSize - 4) != Checksum(bytes.substr(0, HeaderSize - 4))) return std::nullopt;
        const Header header{static_cast<std::uint32_t>(NumberAt<4>(bytes, 8)),
                            static_cast<std::uint32_t>(NumberAt<4>(bytes, 12)), NumberAt<8>(bytes, 16)};
        if (header.slots < FewestSlots || !std::has_single_bit(header.slots)) return std::nullopt;
        return header;
    }

    std::string Bytes() const {
        std::string bytes(Magic);
        AppendNumber<4>(bytes, slots);
        AppendNumber<4>(bytes, used);
        AppendNumber<8>(bytes, live);
        AppendNumber<4>(bytes, 0);
        AppendNumber<4>(bytes, Checksum(bytes));
        return bytes;
    }
};

/// The hash of a name, the length of its entry, the checksum of the entry, and where it lies. Empty is all 0.
struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t length = 0;
    std::uint32_t checksum = 0;
    std::uint64_t offset = 0;

    bool IsEmpty() const { return length == 0; }

    static Slot Parse(std::string_view bytes) {
        return {static_cast<std::uint32_t>(NumberAt<4>(bytes, 0)), static_cast<std::uint32_t>(NumberAt<4>(bytes, 4)),
                static_cast<std::uint32_t>(NumberAt<4>(bytes, 8)), NumberAt<8>(bytes, 12)};
    }

    std::string Bytes() const {
        std::string bytes;
        AppendNumber<4>(bytes, hash);
        AppendNumber<4>(bytes, length);
        AppendNumber<4>(bytes, checksum);
        AppendNumber<8>(bytes, offset);
        return bytes;
    }
};

std::uint64_t SlotAt(std::uint32_t index) {
    return HeaderSize + std::uint64_t{index} * SlotSize;
}

/// The three lengths, then the name, the boot and the record.
std::string EntryOf(const Saved& saved) {
    std::string entry;
    entry.reserve(12 + saved.name.size() + saved.boot.size() + saved.record.size());
    for (const std::string_view part : {saved.name, saved.boot, saved.record}) AppendNumber<4>(entry, part.size());
    for (const std::string_view part : {saved.name, saved.boot, saved.record}) entry.append(part);
    return entry;
}

/// The record in `entry`, if the slot that led there vouches for it.
std::optional<Saved> Follow(const Slot& slot, std::string_view entry) {
    constexpr std::size_t Lengths = 12;
    if (entry.size() != slot.length || entry.size() < Lengths || Checksum(entry) != slot.checksum) return std::nullopt;
    const std::uint64_t name = NumberAt<4>(entry, 0);
    const std::uint64_t boot = NumberAt<4>(entry, 4);
    const std::uint64_t record = NumberAt<4>(entry, 8);
    if (Lengths + name + boot + record != entry.size()) return std::nullopt;
    return Saved{entry.substr(Lengths, name), entry.substr(Lengths + name, boot), entry.substr(Lengths + name + boot)};
}

/// Up to `size` bytes from `at`: fewer where the file ends first.
std::string ReadAt(File& file, std::uint64_t at, std::size_t size) {
    std::string bytes(size, '\0');
    const std::optional<std::size_t> count = file.Seek(at) ? file.Read(bytes) : std::nullopt;
    bytes.resize(count.value_or(0));
    return bytes;
}

/// Visits the run of slots from the one that the hash gives, wrapping round at the end of the table, until `visit`
/// answers false. The slot of a name lies in its run, before the first empty slot.
template <class Visit>
void InRunOf(std::uint32_t hash, std::uint32_t count, const Visit& visit) {
    const std::uint32_t mask = count - 1;
    for (std::uint32_t probed = 0, index = hash & mask; probed < count && visit(index); ++probed) {
        index = (index + 1) & mask;
    }
}

/// The slots of a file and the records that they lead to: from its bytes in memory, or read from the open file a few
/// at a time as they are asked for. Past the end of the file, slots are empty.
class Slots {
public:
    Slots(std::string_view bytes, std::uint32_t count) : count_(count), bytes_(bytes), size_(bytes.size()) {}
    Slots(File& file, std::uint32_t count, std::uint64_t size) : count_(count), file_(&file), size_(size) {}

    std::uint32_t Count() const { return count_; }

    Slot At(std::uint32_t index) {
        if (!file_) return SlotAt(index) + SlotSize <= size_ ? Slot::Parse(bytes_.substr(SlotAt(index))) : Slot{};
        const std::uint32_t first = index - index % SlotsRead;
        auto [read, isNew] = read_.try_emplace(first);
        if (isNew) read->second = ReadAt(*file_, SlotAt(first), std::min(SlotsRead, count_ - first) * SlotSize);
        const std::size_t at = std::size_t{index - first} * SlotSize;
        return at + SlotSize <= read->second.size() ? Slot::Parse(std::string_view(read->second).substr(at)) : Slot{};
    }

    /// The record that the slot leads to, if it is whole there. Read from the file, it lasts until the next call.
    std::optional<Saved> RecordOf(const Slot& slot) {
        // Another process may have added to the file since it was opened.
        if (file_ && !Holds(slot)) size_ = file_->Size();
        if (slot.offset < SlotAt(count_) || !Holds(slot)) return std::nullopt;
        if (!file_) return Follow(slot, bytes_.substr(slot.offset, slot.length));
        entry_ = ReadAt(*file_, slot.offset, slot.length);
        return Follow(slot, entry_);
    }

    /// The record of the name, from the first slot of its run that holds it.
    std::optional<Saved> Find(std::string_view name) {
        const std::uint32_t hash = HashOf(name);
        std::optional<Saved> found;
        InRunOf(hash, count_, [&](std::uint32_t index) {
            const Slot slot = At(index);
            if (slot.hash == hash && !slot.IsEmpty()) {
                if (std::optional<Saved> saved = RecordOf(slot); saved && saved->name == name) found = saved;
            }
            return !found && !slot.IsEmpty();
        });
        return found;
    }

private:
    bool Holds(const Slot& slot) const { return slot.offset <= size_ && slot.length <= size_ - slot.offset; }

    std::uint32_t count_;
    File* file_ = nullptr;
    std::string_view bytes_;
    std::uint64_t size_;
    std::map<std::uint32_t, std::string> read_;  ///< By the first slot of each piece.
    std::string entry_;
};

// The earlier form: a sequence of strings as `CArchive` writes them, a name and its record, in the order of the names,
// ended by an empty name and the checksum of all bytes before it. Under names that no file has, as they hold a
// backslash: the run of the system in which the file was saved, and, joined by NUL bytes, those names whose records
// were saved in an earlier one and had not been looked at since.
constexpr std::string_view EarlierBootKey = "\\boot";
constexpr std::string_view EarlierDoubtedKey = "\\doubted";
/// Stands for a run before the one that saved the file. No run has this identity.
constexpr std::string_view AnEarlierRun = "an earlier run";

std::vector<Saved> ReadEarlierForm(CArchive& archive) {
    std::vector<Saved> records;
    try {
        const std::string_view bytes = archive.Bytes();
        for (;;) {
            const std::size_t end = bytes.size() - archive.Remaining();
            const std::string_view name = archive.ReadStringView();
            const std::string_view record = archive.ReadStringView();
            if (name.empty()) {
                CArchive seal = CArchive::Storing();
                seal.WriteDword(Checksum(bytes.substr(0, end)));
                if (archive.Remaining() != 0 || record != seal.Bytes()) return {};
                break;
            }
            records.push_back({name, {}, record});
        }
    } catch (const CArchiveException&) {
        return {};
    }
    if (!std::ranges::is_sorted(records, {}, &Saved::name)) return {};

    const auto take = [&](std::string_view key) -> std::optional<std::string_view> {
        const auto found = std::ranges::find(records, key, &Saved::name);
        if (found == records.end()) return std::nullopt;
        const std::string_view value = found->record;
        records.erase(found);
        return value;
    };
    const std::optional<std::string_view> boot = take(EarlierBootKey);
    const std::optional<std::string_view> doubted = take(EarlierDoubtedKey);
    // Without a mark, the records were made of copies that had waited for the disk, and every run believes them.
    if (!boot) return records;
    std::vector<std::string_view> earlier = doubted ? Split(*doubted, '\0') : std::vector<std::string_view>{};
    std::ranges::sort(earlier);
    for (Saved& saved : records) saved.boot = std::ranges::binary_search(earlier, saved.name) ? AnEarlierRun : *boot;
    return records;
}

/// Where a save puts the record of a name.
struct Place {
    std::uint32_t index = 0;
    std::optional<Slot> replaced;  ///< The slot of the name's record before.
    bool wasEmpty = false;
};

/// The slot that holds the name's record, else the first empty one in its run, or a damaged one of the same hash
/// before it. Empty when every slot is another's.
std::optional<Place> PlaceOf(Slots& slots, std::string_view name, const std::map<std::uint32_t, Slot>& placed) {
    const std::uint32_t hash = HashOf(name);
    std::optional<Place> place;
    std::optional<std::uint32_t> damaged;
    InRunOf(hash, slots.Count(), [&](std::uint32_t index) {
        // What this save has placed already belongs to other names.
        if (placed.contains(index)) return true;
        const Slot slot = slots.At(index);
        if (slot.IsEmpty()) {
            place = damaged ? Place{*damaged} : Place{index, std::nullopt, true};
        } else if (slot.hash == hash) {
            const std::optional<Saved> saved = slots.RecordOf(slot);
            if (saved && saved->name == name) place = Place{index, slot};
            if (!saved && !damaged) damaged = index;
        }
        return !place;
    });
    if (!place && damaged) place = Place{*damaged};
    return place;
}

/// Appends the records and writes their slots over; empty when the file is rather to be written anew: missing, of the
/// earlier form, damaged, too full, or holding too many records that no slot leads to.
std::optional<bool> Append(const std::string& path, const CStrMap<std::string>& changed, std::string_view boot) {
    std::optional<File> file = File::Open(path, File::Mode::Update);
    if (!file) return files::LastError() == files::Error::NotFound ? std::nullopt : std::optional(false);
    const std::uint64_t size = file->Size();
    const std::optional<Header> header = Header::Parse(ReadAt(*file, 0, HeaderSize));
    // Many records at once are quicker written with all the others than looked for one by one.
    constexpr std::uint32_t FewRecords = 64;
    if (!header || size < header->TableEnd() || changed.size() > std::max(FewRecords, header->used / 8)) {
        return std::nullopt;
    }

    Slots slots(*file, header->slots, size);
    Header after = *header;
    std::map<std::uint32_t, Slot> placed;
    std::string appended;
    for (const auto& [name, record] : changed) {
        const std::optional<Place> place = PlaceOf(slots, name, placed);
        if (!place) return std::nullopt;
        const std::string entry = EntryOf({name, boot, record});
        if (place->replaced) after.live -= std::min<std::uint64_t>(after.live, place->replaced->length);
        if (place->wasEmpty) ++after.used;
        placed[place->index] = {HashOf(name), static_cast<std::uint32_t>(entry.size()), Checksum(entry),
                                size + appended.size()};
        after.live += entry.size();
        appended += entry;
    }
    const std::uint64_t entryBytes = size + appended.size() - header->TableEnd();
    if (after.used > header->slots / 4 * 3 || entryBytes > 2 * after.live + SpareBytes) return std::nullopt;

    // The records before the slots that lead to them, so that a reader meanwhile finds either the old or the new.
    bool written = file->Seek(size) && file->Write(appended);
    for (const auto& [index, slot] : placed) {
        written = written && file->Seek(SlotAt(index)) && file->Write(slot.Bytes());
    }
    return written && file->Seek(0) && file->Write(after.Bytes()) && file->Close();
}

/// Writes the whole file over in place, with a table that leaves at least every other slot empty.
bool Rewrite(const std::string& path, const std::vector<Saved>& records) {
    Header header{std::max(FewestSlots, std::bit_ceil(static_cast<std::uint32_t>(2 * records.size()))),
                  static_cast<std::uint32_t>(records.size()), 0};
    const std::uint32_t mask = header.slots - 1;
    std::vector<bool> taken(header.slots);
    std::string table(header.slots * SlotSize, '\0');
    std::string entries;
    for (const Saved& saved : records) {
        const std::uint32_t hash = HashOf(saved.name);
        std::uint32_t index = hash & mask;
        while (taken[index]) index = (index + 1) & mask;
        taken[index] = true;
        const std::string entry = EntryOf(saved);
        const Slot slot{hash, static_cast<std::uint32_t>(entry.size()), Checksum(entry),
                        header.TableEnd() + entries.size()};
        table.replace(SlotAt(index) - HeaderSize, SlotSize, slot.Bytes());
        entries += entry;
        header.live += entry.size();
    }
    return files::Overwrite(path, Concat(header.Bytes(), table, entries));
}

}  // namespace

Snapshot Snapshot::ReadAll(const std::string& path) {
    return Of(files::Read(path).value_or(""));
}

Snapshot Snapshot::Of(std::string bytes) {
    Snapshot snapshot;
    snapshot.bytes_ = std::make_unique<CArchive>(CArchive::Loading(std::move(bytes)));
    CArchive& archive = *snapshot.bytes_;
    if (const std::optional<Header> header = Header::Parse(archive.Bytes())) {
        // Each record is checked once, as most commands that read the file whole ask for most of them, some twice.
        Slots slots(archive.Bytes(), header->slots);
        snapshot.bySlot_.assign(header->slots, 0);
        for (std::uint32_t index = 0; index < header->slots; ++index) {
            const Slot slot = slots.At(index);
            const std::optional<Saved> saved = slot.IsEmpty() ? std::nullopt : slots.RecordOf(slot);
            if (!saved) continue;
            snapshot.records_.push_back(*saved);
            snapshot.bySlot_[index] = static_cast<std::uint32_t>(snapshot.records_.size());
        }
    } else if (!archive.Bytes().starts_with(Magic)) {
        snapshot.records_ = ReadEarlierForm(archive);
    }
    return snapshot;
}

std::optional<std::uint32_t> Snapshot::SlotOf(std::string_view name) const {
    const std::uint32_t hash = HashOf(name);
    Slots slots(bytes_->Bytes(), static_cast<std::uint32_t>(bySlot_.size()));
    std::optional<std::uint32_t> found;
    InRunOf(hash, static_cast<std::uint32_t>(bySlot_.size()), [&](std::uint32_t index) {
        const Slot slot = slots.At(index);
        if (slot.hash == hash && bySlot_[index] > 0 && records_[bySlot_[index] - 1].name == name) found = index;
        return !found && !slot.IsEmpty();
    });
    return found;
}

std::optional<Saved> Snapshot::Find(std::string_view name) const {
    if (!bySlot_.empty()) {
        if (const std::optional<std::uint32_t> index = SlotOf(name)) return records_[bySlot_[*index] - 1];
        return std::nullopt;
    }
    const auto found = std::ranges::lower_bound(records_, name, {}, &Saved::name);
    if (found != records_.end() && found->name == name) return *found;
    return std::nullopt;
}

std::vector<Saved> Snapshot::All() const {
    if (bySlot_.empty()) return records_;
    // Each record that a look for its name finds: a slot that damage made for a name that has one before it does not
    // count.
    std::vector<Saved> all;
    for (std::uint32_t index = 0; index < bySlot_.size(); ++index) {
        if (bySlot_[index] == 0) continue;
        const Saved& saved = records_[bySlot_[index] - 1];
        if (SlotOf(saved.name) == index) all.push_back(saved);
    }
    std::ranges::sort(all, {}, &Saved::name);
    return all;
}

std::variant<Index, Snapshot> Index::Open(const std::string& path) {
    std::optional<File> file = File::Open(path);
    if (!file) return Snapshot();
    if (const std::uint64_t size = file->Size(); size > ReadWholeUpTo) {
        const std::optional<Header> header = Header::Parse(ReadAt(*file, 0, HeaderSize));
        if (header) return Index(std::move(*file), header->slots, size);
    }
    std::optional<std::string> bytes = file->Seek(0) ? file->ReadRest() : std::nullopt;
    return Snapshot::Of(std::move(bytes).value_or(""));
}

Snapshot Index::Find(std::string_view name) {
    Snapshot found;
    Slots slots(file_, slots_, size_);
    const std::optional<Saved> inFile = slots.Find(name);
    if (!inFile) return found;
    const Saved& saved = *inFile;
    found.bytes_ = std::make_unique<CArchive>(CArchive::Loading(Concat(saved.name, saved.boot, saved.record)));
    const std::string_view own = found.bytes_->Bytes();
    found.records_.push_back({own.substr(0, saved.name.size()), own.substr(saved.name.size(), saved.boot.size()),
                              own.substr(saved.name.size() + saved.boot.size())});
    return found;
}

bool Save(const std::string& path, const CStrMap<std::string>& changed, std::string_view boot) {
    if (const std::optional<bool> appended = Append(path, changed, boot)) return *appended;
    const Snapshot snapshot = Snapshot::ReadAll(path);
    const std::vector<Saved> saved = snapshot.All();
    std::vector<Saved> updates;
    updates.reserve(changed.size());
    for (const auto& [name, record] : changed) updates.push_back({name, boot, record});
    std::vector<Saved> all;
    all.reserve(changed.size() + saved.size());
    std::ranges::set_union(updates, saved, std::back_inserter(all), {}, &Saved::name, &Saved::name);
    return Rewrite(path, all);
}

}  // namespace orvane::cli::records
