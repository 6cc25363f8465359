/*
 * Records what a file holds and later tells whether another file holds the same. `Of` takes the
 * size and digest of the whole file and, on request, an entry for each part of a zip. `Format` and
 * `Parse` carry that record to text and back, with a closing check line over everything before it.
 * `IsHeldBy` tries the plain bytes first and falls back to the parts, which it gathers with the
 * same `PartsOf` that built the record, so that both sides are normalized and sorted alike.
 */
#include "orvcore/core/binary/Fingerprint.h"

#include <algorithm>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Zip.h"

namespace orvane {
namespace {

constexpr std::string_view LengthKey = "length";
constexpr std::string_view DigestKey = "digest";
constexpr std::string_view PartKey = "part";
constexpr std::string_view TextKind = "text";
constexpr std::string_view OtherKind = "crc";
constexpr std::string_view CheckKey = "check";

std::string CheckLine(std::string_view record) {
    return fmt::format("{}\t{:08x}\n", CheckKey, Checksum(record));
}

/// The lines that the last one vouches for; nothing when it is missing or does not match them.
std::optional<std::string_view> Vouched(std::string_view text) {
    // The search for the previous line break starts at the second to last character, to pass over
    // the one that ends the check line. If there is none, the check line stands alone and the body
    // is empty, which `Parse` then rejects for want of a length.
    if (!text.ends_with('\n')) return std::nullopt;
    const std::size_t start = text.rfind('\n', text.size() - 2);
    const std::string_view body = text.substr(0, start == text.npos ? 0 : start + 1);
    if (text.substr(body.size()) != CheckLine(body)) return std::nullopt;
    return body;
}

/// Digests a text with LF for each CR LF, as `IsSameXmlText` compares: a CR pairs with the LF right after it.
class LineBreakBlindDigest {
public:
    void Add(std::string_view bytes) {
        std::string out;
        // One byte more than the input, for a CR carried over from the previous call.
        out.reserve(bytes.size() + 1);
        for (const char byte : bytes) {
            // A CR is held back until the next byte shows what it belongs to, even across calls:
            // `a\r` followed by `\nb` is digested as `a\nb`, with a size of 3. Of `\r\r\n` the
            // first CR is kept and the second pairs with the LF, which leaves `\r\n`.
            if (pendingCr_) {
                pendingCr_ = false;
                if (byte == '\n') {
                    out += '\n';
                    continue;
                }
                out += '\r';
            }
            if (byte == '\r')
                pendingCr_ = true;
            else
                out += byte;
        }
        size_ += out.size();
        digest_.Add(out);
    }

    // Call it once, after the last `Add`: a CR still held back has no LF to come and counts as a
    // byte of its own. The size is that of the normalized text, not of the bytes passed in.
    std::pair<std::uint64_t, std::string> Finish() {
        if (pendingCr_) {
            pendingCr_ = false;
            ++size_;
            digest_.Add("\r");
        }
        return {size_, digest_.Finish()};
    }

private:
    ContentDigest digest_;
    std::uint64_t size_ = 0;
    bool pendingCr_ = false;
};

// A tab or line break in a name would split its line in the record into other fields or lines.
bool IsFit(std::string_view name) {
    return !name.empty() && name.find_first_of("\t\r\n") == name.npos;
}

std::optional<std::vector<Fingerprint::Part>> PartsOf(std::string_view zip,
                                                      const std::function<bool(std::string_view)>& isText) {
    const auto entries = ListZipEntries(zip);
    if (!entries) return std::nullopt;
    std::map<std::string, Fingerprint::Part, std::less<>> parts;
    for (const ZipEntryFacts& entry : *entries) {
        if (entry.name.ends_with('\\')) continue;
        // Names are the keys of the record, so a package with two entries of the same name cannot
        // be described and gets no fingerprint at all.
        if (!IsFit(entry.name) || parts.contains(entry.name)) return std::nullopt;
        parts[entry.name] = {entry.name, isText(entry.name), entry.size, fmt::format("{:08x}", entry.crc)};
    }

    // Every part is read, as only its bytes can show that they are no longer what the directory records.
    std::map<std::string, LineBreakBlindDigest, std::less<>> texts;
    // Bytes of parts that are not text are dropped here, as their size and CRC were already taken
    // from the directory.
    const auto take = [&](std::string_view name, std::string_view bytes) {
        if (const auto part = parts.find(name); part != parts.end() && part->second.isText)
            texts[std::string(name)].Add(bytes);
        return true;
    };
    if (!StreamZipEntries(
            zip, [](std::string_view) { return true; }, take))
        return std::nullopt;
    std::vector<Fingerprint::Part> sorted;
    for (auto& [name, part] : parts) {
        // Replaces the directory's size and CRC, which belong to the text with its original line
        // breaks. A text part that delivered no bytes gets a fresh digest here and so the size 0.
        if (part.isText) std::tie(part.size, part.check) = texts[name].Finish();
        sorted.push_back(std::move(part));
    }
    return sorted;
}

}  // namespace

std::optional<Fingerprint> Fingerprint::Of(std::string_view file, const std::vector<std::string>* textParts) {
    const auto info = files::Examine(file);
    auto digest = info ? DigestOfFile(file) : std::nullopt;
    if (!digest) return std::nullopt;
    Fingerprint fingerprint{info->size, std::move(*digest)};
    // A null `textParts` records no parts, while an empty list records all of them, each by its
    // CRC.
    if (!textParts) return fingerprint;

    const auto isText = [&](std::string_view name) {
        return std::ranges::any_of(*textParts, [&](const std::string& text) { return EqualsNoCase(text, name); });
    };
    auto parts = PartsOf(file, isText);
    if (!parts) return std::nullopt;
    fingerprint.parts = std::move(*parts);
    return fingerprint;
}

std::string Fingerprint::Format() const {
    std::string text = fmt::format("{}\t{}\n{}\t{}\n", LengthKey, length, DigestKey, digest);
    for (const Part& part : parts)
        text += fmt::format("{}\t{}\t{}\t{}\t{}\n", PartKey, part.isText ? TextKind : OtherKind, part.size, part.check,
                            part.name);
    return text + CheckLine(text);
}

std::optional<Fingerprint> Fingerprint::Parse(std::string_view text) {
    // A record that was cut short or damaged vouches for nothing, least of all for the damage of its revision.
    const std::optional<std::string_view> body = Vouched(text);
    if (!body) return std::nullopt;
    Fingerprint fingerprint;
    // Zero is a valid length, so a flag has to tell an empty file from a record without a length
    // line.
    bool hasLength = false;
    for (const std::string_view line : Lines(*body)) {
        const std::vector<std::string_view> fields = Split(line, '\t');
        if (fields.size() == 2 && fields[0] == LengthKey) {
            const auto length = ParseNumber<std::uint64_t>(fields[1]);
            if (!length) return std::nullopt;
            fingerprint.length = *length;
            hasLength = true;
        } else if (fields.size() == 2 && fields[0] == DigestKey) {
            fingerprint.digest = fields[1];
        } else if (fields.size() == 5 && fields[0] == PartKey && (fields[1] == TextKind || fields[1] == OtherKind)) {
            const auto size = ParseNumber<std::uint64_t>(fields[2]);
            if (!size || !IsFit(fields[4])) return std::nullopt;
            fingerprint.parts.push_back({std::string(fields[4]), fields[1] == TextKind, *size, std::string(fields[3])});
        } else if (fields[0] == PartKey) {
            // A part line of another shape or kind fails the whole record. Passing over it would
            // leave the part out, and a package that does hold it would then compare as different.
            return std::nullopt;
        }
    }
    if (!hasLength || fingerprint.digest.empty()) return std::nullopt;
    // `IsHeldBy` searches the parts by bisection and compares them in order with the list from
    // `PartsOf`, which is sorted by name.
    std::ranges::sort(fingerprint.parts, {}, &Part::name);
    return fingerprint;
}

bool Fingerprint::HasTheBytesOf(std::string_view file) const {
    const auto info = files::Examine(file);
    // The size is compared first, which saves reading a file that cannot match. A digest that
    // could not be made is an empty optional and equals no recorded one.
    return info && !info->isFolder && info->size == length && DigestOfFile(file) == digest;
}

bool Fingerprint::IsHeldBy(std::string_view file) const {
    if (HasTheBytesOf(file)) return true;
    if (parts.empty() || !files::IsFile(file)) return false;

    const auto isText = [&](std::string_view name) {
        // The record decides which parts are normalized. A name it lacks counts as not text, which
        // does no harm to the answer, as the extra part makes the lists differ anyway.
        const auto part = std::ranges::lower_bound(parts, name, {}, &Part::name);
        return part != parts.end() && part->name == name && part->isText;
    };
    // If the file is no readable package, `PartsOf` gives nothing, which is unequal to the
    // recorded list.
    return PartsOf(file, isText) == parts;
}

}  // namespace orvane
