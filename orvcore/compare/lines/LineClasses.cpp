#include <algorithm>
#include <array>
#include <bit>

#include "orvcore/compare/lines/LineDiffer.h"
#include "platform/Ascii.h"

namespace orvane::lines {
namespace {

/// The largest prime below each power of two from 2^9 to 2^31.
constexpr std::array<std::uint32_t, 23> BucketCounts{509,       1021,      2039,      4093,       8191,      16381,
                                                     32749,     65521,     131071,    262139,     524287,    1048573,
                                                     2097143,   4194301,   8388593,   16777213,   33554393,  67108859,
                                                     134217689, 268435399, 536870909, 1073741789, 2147483647};
constexpr std::size_t LinesPerBucket = 3;
constexpr int HashRotation = 7;
constexpr std::uint32_t NoClass = 0;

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

std::uint32_t Hash(std::string_view line) {
    std::uint32_t hash = 0;
    FoldedLine folded(line);
    for (char c = folded.Next(); c != FoldedLine::End; c = folded.Next()) {
        hash = std::rotl(hash, HashRotation) + static_cast<unsigned char>(c);
    }
    return hash;
}

bool AreEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    for (FoldedLine foldedA(a), foldedB(b);;) {
        const char c = foldedA.Next();
        if (c != foldedB.Next()) return false;
        if (c == FoldedLine::End) return true;
    }
}

class ClassTable {
public:
    explicit ClassTable(std::size_t lineCount)
        : buckets_(*std::lower_bound(BucketCounts.begin(), BucketCounts.end() - 1, lineCount / LinesPerBucket)) {
        classes_.reserve(lineCount + 1);
        classes_.emplace_back();
    }

    Classes Classify(LineList text) {
        Classes numbers(text.size());
        std::ranges::transform(text, numbers.begin(), [this](std::string_view line) { return ClassOf(line); });
        return numbers;
    }

private:
    struct LineClass {
        std::string_view firstLine;
        std::uint32_t hash = 0;
        std::uint32_t nextInBucket = NoClass;
    };

    std::uint32_t ClassOf(std::string_view line) {
        const std::uint32_t hash = Hash(line);
        std::uint32_t& bucket = buckets_[hash % buckets_.size()];
        for (std::uint32_t number = bucket; number != NoClass; number = classes_[number].nextInBucket) {
            if (classes_[number].hash == hash && AreEqual(classes_[number].firstLine, line)) return number;
        }
        classes_.push_back({line, hash, bucket});
        bucket = static_cast<std::uint32_t>(classes_.size() - 1);
        return bucket;
    }

    std::vector<std::uint32_t> buckets_;
    std::vector<LineClass> classes_;
};

}  // namespace

Both<Classes> Classify(LineList base, LineList modified) {
    ClassTable table(base.size() + modified.size());
    return {table.Classify(base), table.Classify(modified)};
}

}  // namespace orvane::lines
