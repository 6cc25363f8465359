/*
 * Stores successive revisions of a zip package so that only the newest of a run stays whole. A
 * check-in stages the new package, rebuilds its predecessor in full, puts the new body parts into
 * their text archives, and then rewrites the predecessor without what the new package or those
 * archives can supply. A check-out goes the other way: it unpacks the stripped zip, fills empty
 * parts from newer revisions and fetches the missing body parts. An empty file thus has two
 * meanings, a part that really is empty or a placeholder, and several steps exist to keep these
 * apart.
 */
#include "orvcore/core/binary/PackageDeltas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "orvcore/core/binary/BodyParts.h"
#include "orvcore/core/binary/RevisionStore.h"
#include "orvcore/core/binary/XmlLines.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "platform/Zip.h"

namespace orvane {
namespace {

constexpr BinFilesMode Mode = BinFilesMode::StoreZippedXmlsDelta;

/// A package spread over a private folder.
struct Package {
    Scratch folder;
    std::vector<std::string> names;  ///< In the order of the zip.

    static std::optional<Package> Unpack(std::string_view zip) {
        Scratch folder = Scratch::NewFolder("pkg");
        auto names = folder ? Unzip(zip, folder.Path()) : std::nullopt;
        if (names) return Package{std::move(folder), std::move(*names)};
        TraceEvent("UnZipping Failed!!!!!!!!!!!", zip);
        return std::nullopt;
    }

    bool Has(std::string_view part) const { return files::IsFile(folder / part); }
    // Size zero is the only mark of a placeholder. In a package that has not been rebuilt, this
    // cannot tell one from a part that is really empty.
    bool HasEmpty(std::string_view part) const {
        const auto info = files::Examine(folder / part);
        return info && !info->isFolder && info->size == 0;
    }
    bool HasFilled(std::string_view part) const { return Has(part) && !HasEmpty(part); }
};

const Descriptor::Part* FindBodyPart(const Descriptor& descriptor, std::string_view path) {
    const auto found = std::ranges::find_if(
        descriptor.parts, [&](const Descriptor::Part& part) { return EqualsNoCase(part.path, path); });
    return found == descriptor.parts.end() ? nullptr : &*found;
}

/// Fills the placeholders from the newer revisions, going no further than needed.
bool FillPlaceholders(const RevisionStore& store, std::string revision, const Package& package) {
    std::vector<std::string> needed = package.names;
    std::erase_if(needed, [&](const std::string& part) { return !package.HasEmpty(part); });

    // A placeholder may lead to another one. If `a.xml` is empty in 1.2 and 1.3 but filled in 1.4,
    // the first pass leaves it in `needed` and the second takes it from 1.4. What is still empty
    // when the run ends was empty in the document.
    while (!needed.empty() && store.DependsOnNext(revision, Mode)) {
        revision = GetNextRev(revision);
        const auto next = Package::Unpack(store.GetRevDataFile(revision, Mode));
        if (!next) return false;
        for (const std::string& part : needed) {
            if (!next->HasFilled(part)) continue;
            // The file can be moved rather than copied, as `next` is an unpacked package of this
            // pass alone.
            if (!MoveFileOver(next->folder / part, package.folder / part)) return false;
            TraceEvent(Concat("Got file '", part, "' from rev"), revision);
        }
        // What the next revision lacks altogether was no placeholder but an empty part.
        std::erase_if(needed, [&](const std::string& part) { return !next->HasEmpty(part); });
    }
    return true;
}

std::optional<Package> Rebuild(const RevisionStore& store, std::string_view revision, const Descriptor& descriptor) {
    auto package = Package::Unpack(store.GetRevDataFile(revision, Mode));
    // A revision that does not depend on the next one holds all its parts, body parts included, so
    // there is nothing to fill or fetch.
    if (!package || !store.DependsOnNext(revision, Mode)) return package;

    TraceEvent("Rebuilding revision", revision);
    if (!FillPlaceholders(store, std::string(revision), *package)) return std::nullopt;
    for (const Descriptor::Part& part : descriptor.parts) {
        // The path comes from the descriptor and is about to be joined to the folder, so it is
        // checked before the first use.
        if (!StaysInsideFolder(part.path)) return std::nullopt;
        // A body part that its text archive could not give back was left in the zip, and that copy
        // is the one to keep.
        if (package->Has(part.path)) continue;
        if (!CheckOutBodyPart(store, part, package->folder / part.path)) return std::nullopt;
        package->names.push_back(part.path);
    }
    return package;
}

std::optional<Descriptor> CheckinSpecialXmlBodyFiles(const RevisionStore& store, const Package& package,
                                                     std::string_view extension, std::string_view revision) {
    const TraceFunction trace("CheckinSpecialXmlBodyFiles");
    Descriptor descriptor{Mode};
    for (const std::string& name : package.names) {
        if (!IsSpecialXmlBodyFile(name, extension)) continue;
        // The part goes in under the document's own revision number, even if its text did not
        // change, so the number alone finds it again.
        descriptor.parts.push_back({name, std::string(revision)});
        if (!CheckInBodyPart(store, descriptor.parts.back(), package.folder / name)) {
            TraceEvent("Save Xml as external RCS file failed.", name);
            return std::nullopt;
        }
    }
    return descriptor;
}

/// Not every part survives being split into lines: a line break between two tags is the text of some cells.
bool TextArchiveGivesBack(const RevisionStore& store, const Descriptor::Part& part, std::string_view file) {
    // Fetches the part just as a later check-out would and compares the result, before the copy in
    // the zip is given up.
    const Scratch copy = Scratch::NewFile("xml");
    return CheckOutBodyPart(store, part, copy.Path()) && IsSameXmlText(copy.Path(), file);
}

/// One revision, unpacked, with what its descriptor says.
struct Version {
    Package package;
    Descriptor descriptor;
};

/// Takes out of `previous` all that can be had elsewhere, and writes what is left to `zip`.
bool WritePartDeltas(const RevisionStore& store, const Version& previous, const Version& next, std::string_view zip) {
    std::vector<std::string> kept;
    for (const std::string& name : previous.package.names) {
        const std::string file = previous.package.folder / name;
        const Descriptor::Part* body = FindBodyPart(previous.descriptor, name);
        // Left out of `kept`, the body part will be absent from the zip, which is how `Rebuild`
        // knows that it has to fetch it.
        if (body && TextArchiveGivesBack(store, *body, file)) continue;
        kept.push_back(name);

        // A body part of the next revision will leave that one's zip, where a placeholder would look for it.
        const bool mayShare = !body && !FindBodyPart(next.descriptor, name) && previous.package.Has(name);
        // Emptying the file changes the unpacked `previous` package itself, so that is no longer a
        // full revision afterwards. A part that differs from the next revision's is kept with its
        // content.
        if (mayShare && files::SameContent(file, next.package.folder / name) && !files::Write(file, "")) return false;
    }
    // The new zip is to replace a payload that was complete, so it must also prove listable before
    // this counts as success.
    return ZipEntries(zip, previous.package.folder.Path(), kept) && ListZip(zip);
}

// Say `a.xml` has 0 bytes in 1.2 and 5 in 1.3: `FillPlaceholders` would take it for a placeholder
// and give 1.2 the 5 bytes. `previous` must already be rebuilt, so that the empty files it has
// left are really empty.
bool FillsAnEmptyPart(const Package& previous, const Package& next) {
    return std::ranges::any_of(
        previous.names, [&](const std::string& part) { return previous.HasEmpty(part) && next.HasFilled(part); });
}

std::optional<Version> ReadVersion(const RevisionStore& store, std::string_view revision) {
    auto descriptor = store.DescriptorOf(revision);
    auto package = descriptor ? Rebuild(store, revision, *descriptor) : std::nullopt;
    if (!package) return std::nullopt;
    return Version{std::move(*package), std::move(*descriptor)};
}

}  // namespace

std::optional<Descriptor> CheckInStoreZippedXmlsDelta(const RevisionStore& store, std::string_view revision,
                                                      std::string_view file) {
    const TraceFunction trace("BinRcsFileActions::CheckInStoreZippedXmlsDelta");
    // The copy is what gets unpacked: the work file might be saved again meanwhile.
    const std::string copy = store.GetStagedDataFile(revision, Mode);
    auto package = files::Copy(file, copy) ? Package::Unpack(copy) : std::nullopt;
    if (!package) return std::nullopt;

    const std::string predecessor = store.PredecessorInMode(revision, Mode);
    const auto previous = predecessor.empty() ? std::nullopt : ReadVersion(store, predecessor);
    // An empty predecessor only means that a run starts here. One that exists but cannot be
    // rebuilt fails the check-in, as its payload could not be replaced by a correct delta.
    if (!predecessor.empty() && !previous) return std::nullopt;
    // This comes before any text archive is staged and before the predecessor is rewritten. The
    // staged copy only moves to the place for the other mode, and the descriptor returned lists no
    // parts.
    if (previous && FillsAnEmptyPart(previous->package, *package)) {
        const Descriptor whole{BinFilesMode::StoreCompleteRevision};
        return files::Move(copy, store.GetStagedDataFile(revision, whole.mode)) ? std::optional(whole) : std::nullopt;
    }

    auto descriptor = CheckinSpecialXmlBodyFiles(store, *package, GetFileExtension(file), revision);
    if (!descriptor || !previous) return descriptor;
    // The package moves into `next` and must not be used after this, while the descriptor is
    // copied because it is also the result.
    const Version next{std::move(*package), *descriptor};
    return WritePartDeltas(store, *previous, next, store.GetStagedDataFile(predecessor, Mode)) ? descriptor
                                                                                               : std::nullopt;
}

bool CheckOutStoreZippedXmlsDelta(const RevisionStore& store, std::string_view revision, std::string_view outFile) {
    const TraceFunction trace("BinRcsFileActions::CheckOutStoreZippedXmlsDelta");
    // The newest revision of a run comes back byte for byte. Older ones are zipped anew from the
    // rebuilt folder, with fetched body parts at the end of the name list.
    if (!store.DependsOnNext(revision, Mode))
        return files::Copy(store.GetRevDataFile(revision, Mode), outFile, files::Existing::ReplaceReadOnly);
    const auto version = ReadVersion(store, revision);
    return version && ZipEntries(outFile, version->package.folder.Path(), version->package.names);
}

}  // namespace orvane
