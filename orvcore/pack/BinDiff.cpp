/*
 * Builds a delta from one byte string to another and rebuilds the second from the first. A delta
 * is the signature, a summary of each side, then records that either carry bytes or copy a stretch
 * of the original, and an end mark. `CreateDiff` feeds matches to `DeltaWriter`; `ApplyDiff` pulls
 * records from `DeltaReader` and compares both summaries last, so its sink has had bytes before an
 * exception can report them wrong. Writer and reader share the tables below, and changing those
 * would misread deltas written before.
 */
#include "orvcore/pack/BinDiff.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <new>

#include "orvcore/pack/DeltaMatches.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// A record's length is `shortest` plus a number whose top four bits are in the tag and the rest in extra bytes.
struct LengthForm {
    unsigned extraBytes;
    std::size_t shortest;
    std::size_t longest;
};
// With 4, 12 and 20 bits the forms cover 16, 4096 and 1,048,576 lengths, each starting one past
// the end of the form before, so no length has two forms.
constexpr std::array<LengthForm, 3> LengthForms{{{0, 1, 16}, {1, 17, 4112}, {2, 4113, 1'052'688}}};

/// A record's kind is the index here times the number of length forms, plus the index of its length form.
constexpr std::array<unsigned, 4> OffsetWidths{0, 2, 3, 4};
constexpr std::size_t Literal = 0;

constexpr unsigned KindBits = 4;
constexpr unsigned KindMask = (1U << KindBits) - 1;
// Four types by three length forms use kinds 0 to 11. `ReadRecord` rejects 12 to 14, and 15 ends
// the records.
constexpr unsigned EndKind = 0x0F;

/// What the delta knows of each of its two files.
struct Summary {
    static constexpr unsigned FieldWidth = 4;

    std::uint64_t length = 0;
    std::uint32_t byteSum = 0;

    Summary& Add(std::string_view bytes) {
        length += bytes.size();
        for (const char byte : bytes) byteSum += static_cast<unsigned char>(byte);
        return *this;
    }
    bool operator==(const Summary&) const = default;
};

class DeltaWriter {
public:
    explicit DeltaWriter(std::string_view signature) : delta_(signature) {}

    void WriteSummary(const Summary& summary) {
        WriteNumber(summary.length, Summary::FieldWidth);
        WriteNumber(summary.byteSum, Summary::FieldWidth);
    }

    void WriteLiteral(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t length = WriteTag(Literal, bytes.size());
            delta_ += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }

    void WriteCopy(std::size_t offset, std::size_t length) {
        for (const std::size_t end = offset + length; offset < end;) {
            // Takes the narrowest width that holds the offset: for 70000 two bytes are too few, as
            // 70000 >> 16 is 1, and three will do. A copy that needs several records chooses anew
            // for each, since the offset grows.
            std::size_t type = Literal + 1;
            while (type + 1 < OffsetWidths.size() && offset >> (OffsetWidths[type] * CHAR_BIT) != 0) ++type;
            const std::size_t covered = WriteTag(type, end - offset);
            WriteNumber(offset, OffsetWidths[type]);
            offset += covered;
        }
    }

    std::string Finish() && { return std::move(delta_.append(2, static_cast<char>(EndKind))); }

private:
    /// Begins a record for as much of `wanted` as one can hold, and answers how much that is.
    std::size_t WriteTag(std::size_t type, std::size_t wanted) {
        const std::size_t length = std::min(wanted, LengthForms.back().longest);
        std::size_t formIndex = 0;
        while (length > LengthForms[formIndex].longest) ++formIndex;
        const LengthForm& form = LengthForms[formIndex];
        // Wants a length of at least 1, or this would wrap; both callers stop before 0.
        const std::size_t excess = length - form.shortest;
        // Length 300 takes the second form: the excess is 283, or 0x11B, so the tag gets 1 in its
        // upper half and the extra byte is 0x1B. Reading gives 17 + 256 + 27 = 300.
        WriteNumber(excess >> (form.extraBytes * CHAR_BIT) << KindBits | (type * LengthForms.size() + formIndex), 1);
        WriteNumber(excess, form.extraBytes);
        return length;
    }

    /// The lowest `width` bytes, the most significant first.
    void WriteNumber(std::uint64_t number, unsigned width) {
        while (width-- > 0) delta_ += static_cast<char>(number >> (width * CHAR_BIT));
    }

    std::string delta_;
};

std::string_view Slice(std::string_view bytes, std::size_t offset, std::size_t length) {
    // Compares by subtraction because `offset + length` could overflow.
    if (offset > bytes.size() || length > bytes.size() - offset) throw BinDiffError("Unexpected end of file");
    return bytes.substr(offset, length);
}

class DeltaReader {
public:
    DeltaReader(std::string_view delta, std::string_view signature) : rest_(delta) {
        if (!rest_.starts_with(signature)) throw BinDiffError("Incorrect difference header");
        Take(signature.size());
    }

    // The braces matter: they evaluate from left to right, so the length is read before the sum,
    // as it was written.
    Summary ReadSummary() { return {ReadNumber(Summary::FieldWidth), ReadNumber(Summary::FieldWidth)}; }

    /// The bytes that the next record stands for; none when the records have ended.
    std::string_view ReadRecord(std::string_view original) {
        const unsigned tag = rest_.empty() ? EndKind : ReadNumber(1);
        const unsigned kind = tag & KindMask;
        // Every length form begins at 1 or more, so an empty view cannot be mistaken for a record.
        if (kind == EndKind) return {};
        const std::size_t type = kind / LengthForms.size();
        if (type >= OffsetWidths.size())
            throw BinDiffError("Unknown tag in diff file - possibly created by a more recent BinDiff");

        const LengthForm& form = LengthForms[kind % LengthForms.size()];
        if (rest_.size() < form.extraBytes) return {};
        const std::size_t length =
            form.shortest + (tag >> KindBits << (form.extraBytes * CHAR_BIT)) + ReadNumber(form.extraBytes);
        return type == Literal ? Take(length) : Slice(original, ReadNumber(OffsetWidths[type]), length);
    }

private:
    std::string_view Take(std::size_t length) {
        const std::string_view bytes = Slice(rest_, 0, length);
        rest_.remove_prefix(length);
        return bytes;
    }

    std::uint32_t ReadNumber(unsigned width) {
        std::uint32_t number = 0;
        for (const char byte : Take(width)) number = number << CHAR_BIT | static_cast<unsigned char>(byte);
        return number;
    }

    std::string_view rest_;
};

std::string ReadInput(std::string_view path) {
    auto bytes = files::Read(path);
    if (!bytes) throw BinDiffError(Concat("Cannot open file ", path));
    return std::move(*bytes);
}

// A summary stores a length in four bytes, and the widest copy offset has four too, so a larger
// file could not be described. A file that cannot be examined does not fit either.
bool FitsFormat(std::string_view path) {
    const auto info = files::Examine(path);
    return info && info->size <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

std::string COXBinDiffCalculator::CreateDiff(std::string_view original, std::string_view changed) const {
    DeltaWriter writer(header_.signature);
    writer.WriteSummary(Summary().Add(original));
    writer.WriteSummary(Summary().Add(changed));
    std::size_t done = 0;
    // Relies on matches that ascend in `changed` and do not overlap, or `newStart - done` would
    // wrap. Bytes between matches go out as literals; where two matches touch, `WriteLiteral` gets
    // nothing and writes nothing.
    for (const DeltaMatch& match : FindDeltaMatches(original, changed)) {
        writer.WriteLiteral(changed.substr(done, match.newStart - done));
        writer.WriteCopy(match.originalStart, match.length);
        done = match.NewEnd();
    }
    writer.WriteLiteral(changed.substr(done));
    return std::move(writer).Finish();
}

void COXBinDiffCalculator::ApplyDiff(std::string_view original, std::string_view delta, const Sink& write) const {
    DeltaReader reader(delta, header_.signature);
    const Summary expectedOriginal = reader.ReadSummary();
    const Summary expectedResult = reader.ReadSummary();

    Summary result;
    bool overran = false;
    for (std::string_view bytes; !(bytes = reader.ReadRecord(original)).empty();) {
        // With 100 bytes expected and 90 passed on, a record of 16 is held back and so are all
        // after it. They are still read, so a malformed one reports its own error.
        overran = overran || result.length + bytes.size() > expectedResult.length;
        if (overran) continue;
        result.Add(bytes);
        write(bytes);
    }

    if (Summary().Add(original) != expectedOriginal)
        throw BinDiffError("Original file is not the file the diff was created with.");
    if (overran || result != expectedResult)
        throw BinDiffError("CRC failure : New derived file is corrupt.\nPatch file could be invalid");
}

std::string COXBinDiffCalculator::ApplyDiff(std::string_view original, std::string_view delta) const {
    std::string result;
    ApplyDiff(original, delta, [&](std::string_view bytes) { result += bytes; });
    return result;
}

bool COXBinDiffCalculator::CreateDiffFile(std::string_view original, std::string_view changed,
                                          std::string_view delta) const {
    try {
        return FitsFormat(original) && FitsFormat(changed) &&
               files::Write(delta, CreateDiff(ReadInput(original), ReadInput(changed)));
    } catch (const BinDiffError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void COXBinDiffCalculator::ApplyDiffFile(std::string_view original, std::string_view result,
                                         std::string_view delta) const {
    // Both inputs are read before the result is opened, so an unreadable one leaves the result
    // file alone.
    const std::string deltaBytes = ReadInput(delta);
    const std::string originalBytes = ReadInput(original);
    auto file = File::Open(result, File::Mode::Create);
    if (!file) throw BinDiffError(Concat(" Cannot open file ", result));

    const auto check = [&](bool written) {
        if (!written) throw BinDiffError(Concat("Cannot write file ", result));
    };
    ApplyDiff(originalBytes, deltaBytes, [&](std::string_view bytes) { check(file->Write(bytes)); });
    // Closing can fail as well, and that counts as a failed write.
    check(file->Close());
}

}  // namespace orvane
