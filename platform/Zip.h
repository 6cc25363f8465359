#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Zip archives. Entry names are relative Windows paths here (a folder's ends in "\") and use "/" inside the archive.
///
/// Files are streamed, never held in memory whole. A zip is written beside its target and then put in its place, so a
/// failure leaves an existing file of that name as it was; its folder is created when it is missing.
namespace orvane {

/// Whether `name`, joined to a folder, stays inside it: not empty, not absolute, without a drive and without "..".
bool IsSafeEntryName(std::string_view name);

/// Why `Unzip` would refuse a file, in words for a message; empty when it would not.
std::string WhyNotUnpackable(std::string_view zip);

/// Writes a zip that holds just `file`, under its name without folder.
bool ZipFile(std::string_view zip, std::string_view file);

/// Writes a zip of the given files of `folder`, named relative to it, in the given order. A name that ends in "\" adds
/// a folder entry. A top-level "mimetype" goes first and uncompressed, as OpenDocument demands.
bool ZipEntries(std::string_view zip, std::string_view folder, const std::vector<std::string>& names);

/// `ZipEntries` of everything below `folder`: empty files, dot files and empty folders too.
bool ZipDir(std::string_view zip, std::string_view folder);

/// The names of the entries, in the archive's order. Nothing when the file is not a readable zip.
std::optional<std::vector<std::string>> ListZip(std::string_view zip);

/// An entry as the zip's directory describes it.
struct ZipEntryFacts {
    std::string name;
    std::uint64_t size = 0;  ///< Unpacked.
    std::uint32_t crc = 0;   ///< Of the unpacked bytes.
};

/// Every entry, in the archive's order, from the zip's directory alone: nothing is unpacked.
std::optional<std::vector<ZipEntryFacts>> ListZipEntries(std::string_view zip);

/// Hands the bytes of each entry for which `wanted(name)` holds to `take(name, bytes)`, piece by piece and in the
/// archive's order. False when the zip cannot be read, an entry is damaged (its length or CRC-32 is not what the
/// directory records) or `take` says so.
bool StreamZipEntries(std::string_view zip, const std::function<bool(std::string_view name)>& wanted,
                      const std::function<bool(std::string_view name, std::string_view bytes)>& take);

/// Whether the file is a readable zip whose every entry unpacks to the length and CRC-32 that it records.
bool ZipEntriesAreWhole(std::string_view zip);

/// Whether the file is a readable zip with at least one entry.
bool IsZipFileOk(std::string_view zip);

/// Extracts every entry into `folder`, replacing files of the same name, and answers their names in the archive's
/// order. Nothing when an entry is damaged or cannot be written. A zip with an unsafe name, or with two files of one
/// name, is refused before anything is written. Entries become plain files, never links.
std::optional<std::vector<std::string>> Unzip(std::string_view zip, std::string_view folder);

/// Extracts the only entry of a zip to `file`, whatever the entry is called. A failure leaves `file` as it was.
bool UnzipSingleFile(std::string_view zip, std::string_view file);

/// The bytes of one entry, found without regard to case. Nothing when it is absent, damaged or too big for memory.
std::optional<std::string> ReadZipEntry(std::string_view zip, std::string_view name);

/// Gives entries of an existing zip new bytes, adding those it lacks. The others keep their order and their bytes.
bool WriteZipEntries(std::string_view zip, const std::map<std::string, std::string>& bytesByName);

}  // namespace orvane
