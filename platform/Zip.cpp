/*
 * Packs, lists, checks and unpacks zip packages on top of `ZipReader` and `ZipWriter`. Reading
 * streams an entry through a callback whose false answer ends the work, and pieces are handed out
 * before the checksum is tested, so a receiver must drop them when the read fails. Writing queues
 * entries in a `ZipWriter`, whose `Commit` puts the new zip in place; a return before that leaves
 * the target alone. Entry names carry backslashes here, and a trailing one is what marks a folder.
 */
#include "platform/Zip.h"

#include <algorithm>
#include <set>

#include "platform/File.h"
#include "platform/Strings.h"
#include "platform/ZipArchive.h"

namespace orvane {
namespace {

/// A small zip can unpack to gigabytes.
constexpr std::size_t LargestEntryInMemory = std::size_t{512} << 20U;

bool IsFolderEntry(std::string_view name) {
    return name.ends_with('\\');
}

// The part up to and including the last separator is created: "out\a.zip" gives "out\", and
// "out\docs\" gives that folder itself, which `Unzip` relies on for folder entries. A path without
// a separator answers false.
bool CreateParent(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator != path.npos && files::CreateDirectory(path.substr(0, separator + 1));
}

/// Appends the files and the empty folders below `folder`\`prefix`.
bool ListTree(std::string_view folder, const std::string& prefix, std::vector<std::string>& names) {
    // The prefix is empty at the top and otherwise ends in a backslash, so names come out as
    // "docs\a.txt". An empty top folder adds no name, and `ZipDir` then writes an archive without
    // entries.
    const auto entries = files::List(Concat(folder, "\\", prefix));
    if (!entries) return false;
    if (entries->empty() && !prefix.empty()) names.push_back(prefix);
    // Linked folders are skipped, so a link back to a parent cannot make the recursion endless.
    // One folder that cannot be listed fails the whole call, with `names` already partly filled.
    for (const files::Entry& entry : *entries) {
        if (!entry.isFolder)
            names.push_back(prefix + entry.name);
        else if (!entry.isLink && !ListTree(folder, Concat(prefix, entry.name, "\\"), names))
            return false;
    }
    return true;
}

/// The first entry that would not become a file of its own inside the target folder, or null.
const std::string* FirstUnextractable(const std::vector<std::string>& names) {
    // Names are compared as Windows would see them: "Docs\.\A.txt" and "docs\a.txt" both become
    // {"docs", "a.txt"}, so the second is reported. Folder entries may repeat, as creating a
    // folder twice does no harm.
    std::set<std::vector<std::string>> taken;
    const auto found = std::ranges::find_if(names, [&](const std::string& name) {
        std::vector<std::string> components;
        for (const std::string_view component : Tokens(name, "\\"))
            if (component != ".") components.push_back(ToLower(component));
        return !IsSafeEntryName(name) || (!IsFolderEntry(name) && !taken.insert(components).second);
    });
    // The pointer goes into `names`, which must outlive its use.
    return found == names.end() ? nullptr : &*found;
}

bool CanExtractAll(const std::vector<std::string>& names) {
    return FirstUnextractable(names) == nullptr;
}

bool CopyEntry(const ZipReader& reader, std::size_t index, File& target) {
    return reader.Read(index, [&](std::string_view bytes) { return target.Write(bytes); });
}

// `Commit` comes after the entry has been read to its end and its checksum tested, so a damaged
// entry does not replace an existing file.
bool ReplaceWithEntry(const ZipReader& reader, std::size_t index, std::string_view file) {
    auto staged = StagedFile::For(file);
    return staged && CopyEntry(reader, index, staged->Content()) && staged->Commit();
}

/// A new file overwrites nothing, so it is spared the wait for the disk.
bool Extract(const ZipReader& reader, std::size_t index, std::string_view file) {
    // When the file cannot be created as new, usually because it exists, the staged way is taken.
    // Past this point the file is our own, so deleting it after a failure loses nothing older.
    auto created = File::Open(file, File::Mode::CreateNew);
    if (!created) return ReplaceWithEntry(reader, index, file);
    if (CopyEntry(reader, index, *created) && created->Close()) return true;
    files::Delete(file);
    return false;
}

}  // namespace

// Both kinds of slash split the name, so "a/..\b" is refused, while "a..b" passes because its dots
// are not a component of their own. A zero byte is refused because a C string would end there.
bool IsSafeEntryName(std::string_view name) {
    const bool hasDrive = name.size() > 1 && IsLetter(name[0]) && name[1] == ':';
    if (name.empty() || name[0] == '\\' || name[0] == '/' || hasDrive || name.find('\0') != name.npos) return false;
    return std::ranges::count(Tokens(name, "\\/"), "..") == 0;
}

std::string WhyNotUnpackable(std::string_view zip) {
    const auto reader = ZipReader::Open(zip);
    if (!reader) return "it is not a zip package that can be read";
    const std::string* name = FirstUnextractable(reader->Names());
    if (name == nullptr) return {};
    // `FirstUnextractable` has two reasons to pick a name, so a safe name here must be a repeated
    // one.
    return IsSafeEntryName(*name) ? Concat("it holds the part '", *name, "' twice")
                                  : Concat("its part '", *name, "' would be unpacked outside the package");
}

bool ZipFile(std::string_view zip, std::string_view file) {
    if (!CreateParent(zip)) return false;
    ZipWriter writer(zip);
    // Without a separator, `npos + 1` wraps to 0 and the whole path serves as the name.
    return writer.AddFile(file.substr(file.find_last_of("\\/") + 1), file) && writer.Commit();
}

bool ZipEntries(std::string_view zip, std::string_view folder, const std::vector<std::string>& names) {
    // All names are checked before the zip's folder is created, so a bad one leaves no trace on
    // disk.
    if (!std::ranges::all_of(names, IsSafeEntryName) || !CreateParent(zip)) return false;
    std::vector<std::string_view> ordered(names.begin(), names.end());
    std::stable_partition(ordered.begin(), ordered.end(), [](std::string_view name) { return name == MimeTypeEntry; });

    ZipWriter writer(zip);
    for (const std::string_view name : ordered)
        if (!(IsFolderEntry(name) ? writer.AddFolder(name) : writer.AddFile(name, Concat(folder, "\\", name))))
            return false;
    return writer.Commit();
}

bool ZipDir(std::string_view zip, std::string_view folder) {
    std::vector<std::string> names;
    // The listing is finished before the writer stages its output, so a zip written into `folder`
    // does not pick up its own unfinished file.
    return ListTree(folder, "", names) && ZipEntries(zip, folder, names);
}

std::optional<std::vector<std::string>> ListZip(std::string_view zip) {
    const auto reader = ZipReader::Open(zip);
    return reader ? std::optional(reader->Names()) : std::nullopt;
}

std::optional<std::vector<ZipEntryFacts>> ListZipEntries(std::string_view zip) {
    const auto reader = ZipReader::Open(zip);
    if (!reader) return std::nullopt;
    std::vector<ZipEntryFacts> entries;
    for (std::size_t index = 0; index < reader->Names().size(); ++index) {
        const auto recorded = reader->Recorded(index);
        if (!recorded) return std::nullopt;
        entries.push_back({reader->Names()[index], recorded->first, recorded->second});
    }
    return entries;
}

bool StreamZipEntries(std::string_view zip, const std::function<bool(std::string_view name)>& wanted,
                      const std::function<bool(std::string_view name, std::string_view bytes)>& take) {
    const auto reader = ZipReader::Open(zip);
    if (!reader) return false;
    for (std::size_t index = 0; index < reader->Names().size(); ++index) {
        const std::string& name = reader->Names()[index];
        if (IsFolderEntry(name) || !wanted(name)) continue;
        // False from `take` and a damaged entry look the same to the caller. An entry of zero
        // bytes never reaches `take`, as there is no piece to hand over.
        if (!reader->Read(index, [&](std::string_view bytes) { return take(name, bytes); })) return false;
    }
    return true;
}

bool ZipEntriesAreWhole(std::string_view zip) {
    // Accepting and ignoring all bytes is enough, because `Read` itself compares length and
    // checksum.
    return StreamZipEntries(
        zip, [](std::string_view) { return true; }, [](std::string_view, std::string_view) { return true; });
}

bool IsZipFileOk(std::string_view zip) {
    const auto names = ListZip(zip);
    return names && !names->empty();
}

std::optional<std::vector<std::string>> Unzip(std::string_view zip, std::string_view folder) {
    const auto reader = ZipReader::Open(zip);
    if (!reader || !CanExtractAll(reader->Names()) || !files::CreateDirectory(folder)) return std::nullopt;
    for (std::size_t index = 0; index < reader->Names().size(); ++index) {
        const std::string path = Concat(folder, "\\", reader->Names()[index]);
        // For a folder entry `CreateParent` does all the work. A failure here leaves the entries
        // extracted so far in place.
        if (!CreateParent(path) || (!IsFolderEntry(path) && !Extract(*reader, index, path))) return std::nullopt;
    }
    return reader->Names();
}

bool UnzipSingleFile(std::string_view zip, std::string_view file) {
    const auto reader = ZipReader::Open(zip);
    // The entry's name is not checked, since it plays no part in the path written.
    return reader && reader->Names().size() == 1 && CreateParent(file) && ReplaceWithEntry(*reader, 0, file);
}

std::optional<std::string> ReadZipEntry(std::string_view zip, std::string_view name) {
    const auto reader = ZipReader::Open(zip);
    if (!reader) return std::nullopt;
    const std::vector<std::string>& names = reader->Names();
    const std::string wanted = ReplaceAll(name, "/", "\\");
    const auto found =
        std::ranges::find_if(names, [&](const std::string& entry) { return EqualsNoCase(entry, wanted); });
    if (found == names.end()) return std::nullopt;

    std::string bytes;
    // The size is tested after each piece is appended: exactly 512 MiB passes, and the piece that
    // goes beyond it ends the read.
    const auto append = [&](std::string_view piece) { return bytes.append(piece).size() <= LargestEntryInMemory; };
    if (!reader->Read(static_cast<std::size_t>(found - names.begin()), append)) return std::nullopt;
    return bytes;
}

bool WriteZipEntries(std::string_view zip, const std::map<std::string, std::string>& bytesByName) {
    const auto reader = ZipReader::Open(zip);
    if (!reader) return false;
    std::map<std::string, std::string_view, LessNoCase> unwritten;
    // Names that differ just in case or in the kind of slash count as one; the first in the order
    // of `bytesByName` wins, because `emplace` does not overwrite.
    for (const auto& [name, bytes] : bytesByName) unwritten.emplace(ReplaceAll(name, "/", "\\"), bytes);

    ZipWriter writer(zip);
    for (std::size_t index = 0; index < reader->Names().size(); ++index) {
        const std::string& name = reader->Names()[index];
        // Taking the match out of the map leaves the names the archive lacks for the loop below.
        // The entry keeps the archive's spelling, and the mapped view points into `bytesByName`,
        // so it stays valid until `Commit`.
        const auto changed = unwritten.extract(name);
        if (!(changed ? writer.AddBytes(name, changed.mapped()) : writer.AddCopy(*reader, index))) return false;
    }
    for (const auto& [name, bytes] : unwritten)
        if (!writer.AddBytes(name, bytes)) return false;
    return writer.Commit();
}

}  // namespace orvane
