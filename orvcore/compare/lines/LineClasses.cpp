#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "orvcore/compare/lines/LineDiffer.h"
#include "platform/Ascii.h"

namespace orvane::lines {
namespace {

using Word = std::uint64_t;

constexpr Word Bytes(unsigned char byte) {
    return 0x0101010101010101u * byte;
}
constexpr Word HighBits = Bytes(0x80);
constexpr Word LowBits = ~HighBits;
constexpr Word MixFactor = 0x9E3779B97F4A7C15u;
constexpr std::uint32_t NoClass = 0;
/// The table of classes is at most half full.
constexpr std::size_t SlotsPerClass = 2;
constexpr std::size_t FewestSlots = 64;
/// How many lines are hashed before they are looked up, so that the lookup need not wait for memory.
constexpr std::size_t LinesAhead = 8;

/// Reads a line as it is compared: a run of white space is one blank, and one at the end is nothing.
class FoldedLine {
public:
    static constexpr char End = '\n';

    explicit FoldedLine(std::string_view line) : next_(line.data()) {}

    char Next() {
        if (!IsSpace(*next_)) return *next_++;
        while (*next_ != End && IsSpace(*next_)) ++next_;
        return *next_ == End ? End : ' ';
    }

private:
    const char* next_;
};

bool AreEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    for (FoldedLine foldedA(a), foldedB(b);;) {
        const char c = foldedA.Next();
        if (c != foldedB.Next()) return false;
        if (c == FoldedLine::End) return true;
    }
}

/// Up to eight bytes, the first in the lowest; missing ones are 0.
template <std::size_t Count = sizeof(Word)>
Word Load(const char* bytes, std::size_t count = Count) {
    Word word = 0;
    std::memcpy(&word, bytes, Count == sizeof(Word) ? Count : count);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

/// The high bit of each byte that is 0.
Word ZeroBytes(Word word) {
    return ~(((word & LowBits) + LowBits) | word) & HighBits;
}

/// The high bit of each byte that is a blank.
Word Blanks(Word word) {
    return ZeroBytes(word ^ Bytes(' '));
}

/// The high bit of each byte that is white space other than a blank: tab, LF, vertical tab, form feed or CR.
Word OtherWhiteSpace(Word word) {
    const Word low = word & LowBits;
    const Word fromTab = low + Bytes(0x80 - '\t');
    const Word pastReturn = low + Bytes(0x80 - '\r' - 1);
    return fromTab & ~pastReturn & ~word & HighBits;
}

/// Hashes a text eight bytes at a time, and finds on the way whether it reads the same folded.
class Hasher {
public:
    explicit Hasher(std::size_t length) : hash_(length * MixFactor) {}

    void Add(Word word) {
        const Word blanks = Blanks(word);
        // A blank right after a blank, in this word or at the end of the last.
        strays_ |= OtherWhiteSpace(word) | (blanks & ((blanks << 8) | blankBefore_));
        blankBefore_ = blanks >> 56;
        hash_ = std::rotl((hash_ ^ word) * MixFactor, 29);
    }

    /// Whether no byte is white space, other than single blanks between others.
    bool IsFolded(std::string_view text) const { return strays_ == 0 && !text.ends_with(' '); }

    std::uint64_t Hash() const {
        const Word mixed = (hash_ ^ (hash_ >> 32)) * MixFactor;
        return mixed ^ (mixed >> 29);
    }

private:
    Word hash_;
    Word strays_ = 0;
    Word blankBefore_ = 0;
};

std::uint64_t HashOfText(std::string_view text, bool* folded) {
    Hasher hasher(text.size());
    std::size_t at = 0;
    for (; at + sizeof(Word) <= text.size(); at += sizeof(Word)) hasher.Add(Load(text.data() + at));
    if (at < text.size()) hasher.Add(Load<0>(text.data() + at, text.size() - at));
    if (folded != nullptr) *folded = hasher.IsFolded(text);
    return hasher.Hash();
}

/// Numbers the lines of the base, then those of the modified text. Most lines of the modified text repeat the base line
/// after the one that the line before them repeated, and that one comparison gives their class without a hash.
class ClassTable {
public:
    explicit ClassTable(std::size_t baseLines)
        : slots_(std::bit_ceil(std::max(baseLines * SlotsPerClass, FewestSlots))) {
        classes_.reserve(baseLines + 1);
        classes_.emplace_back();
    }

    Classes ClassifyBase(LineList base) {
        // The slot of a line is on its way from memory while the lines before it are classed.
        std::array<std::uint64_t, LinesAhead> hashes{};
        const auto hashAhead = [&](std::size_t line) {
            if (line >= base.size()) return;
            const std::uint64_t hash = hashes[line % LinesAhead] = Hash(base[line]);
            __builtin_prefetch(&slots_[SlotOf(hash)]);
        };
        for (std::size_t line = 0; line < LinesAhead; ++line) hashAhead(line);

        Classes numbers(base.size());
        for (std::size_t line = 0; line < base.size(); ++line) {
            const std::uint64_t hash = hashes[line % LinesAhead];
            hashAhead(line + LinesAhead);
            numbers[line] = ClassOf(base[line], hash, line);
        }
        return numbers;
    }

    Classes ClassifyModified(LineList modified, LineList base, const Classes& baseNumbers) {
        Classes numbers(modified.size());
        std::size_t repeated = 0;
        for (std::size_t line = 0; line < modified.size(); ++line) {
            if (repeated < base.size() && modified[line] == base[repeated]) {
                numbers[line] = baseNumbers[repeated++];
                continue;
            }
            const std::uint32_t number = numbers[line] = ClassOf(modified[line], Hash(modified[line]), NotInBase);
            if (repeated < base.size() && baseNumbers[repeated] == number) {
                ++repeated;
            } else if (classes_[number].baseLine != NotInBase) {
                repeated = classes_[number].baseLine + 1;
            }
        }
        return numbers;
    }

private:
    static constexpr std::size_t NotInBase = std::numeric_limits<std::size_t>::max();

    struct LineClass {
        std::string_view firstLine;
        std::uint64_t hash = 0;
        /// The first line of the base in the class.
        std::size_t baseLine = NotInBase;
    };

    struct Slot {
        std::uint32_t check = 0;
        std::uint32_t number = NoClass;
    };

    /// The hash of the line as it reads folded, which most lines are already.
    std::uint64_t Hash(std::string_view line) {
        bool folded = false;
        const std::uint64_t hash = HashOfText(line.substr(0, line.size() - 1), &folded);
        if (folded) return hash;
        folding_.clear();
        FoldedLine reader(line);
        for (char c = reader.Next(); c != FoldedLine::End; c = reader.Next()) folding_ += c;
        return HashOfText(folding_, nullptr);
    }

    std::size_t SlotOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 32) & (slots_.size() - 1); }

    std::uint32_t ClassOf(std::string_view line, std::uint64_t hash, std::size_t baseLine) {
        const auto check = static_cast<std::uint32_t>(hash);
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = SlotOf(hash);
        for (; slots_[at].number != NoClass; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (slot.check == check && AreEqual(classes_[slot.number].firstLine, line)) return slot.number;
        }
        const auto number = static_cast<std::uint32_t>(classes_.size());
        classes_.push_back({line, hash, baseLine});
        slots_[at] = {check, number};
        if (classes_.size() * SlotsPerClass > slots_.size()) Grow();
        return number;
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot slot : old) {
            if (slot.number == NoClass) continue;
            std::size_t at = SlotOf(classes_[slot.number].hash);
            while (slots_[at].number != NoClass) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::vector<LineClass> classes_;
    std::string folding_;
};

}  // namespace

Both<Classes> Classify(LineList base, LineList modified) {
    ClassTable table(base.size());
    Classes baseNumbers = table.ClassifyBase(base);
    Classes modifiedNumbers = table.ClassifyModified(modified, base, baseNumbers);
    return {std::move(baseNumbers), std::move(modifiedNumbers)};
}

}  // namespace orvane::lines
