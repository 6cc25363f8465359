/*
 * Converts the line ends of text, whole or as a stream, and puts results in their place. `Stream`
 * reads a file in pieces and hands them on converted; its callers write them to a copy, compare
 * them with another file or collect them in a staged file. `Destination` commits the staged file
 * as its last step, so an exception while the content is written comes before any commit.
 */
#include "runners/LineEnds.h"

#include <algorithm>
#include <functional>

#include "platform/Access.h"
#include "platform/File.h"
#include "runners/CommandError.h"

namespace orvane::runners {
namespace {

std::string ConvertText(std::string_view text, LineEnds lineEnds) {
    switch (lineEnds) {
    case LineEnds::Stored: return ToStoredLineEnds(text);
    case LineEnds::Working: return ToCrLf(text);
    case LineEnds::Unchanged: break;
    }
    return std::string(text);
}

/// Hands the file over in pieces until `take` has had enough.
void ReadPieces(std::string_view path, const std::function<bool(std::string_view)>& take) {
    File file = *Checked(File::Open(path), path);
    // The extra byte keeps the buffer from being empty for an empty file; larger files are read in
    // pieces of at most `ChunkSize`.
    std::string buffer(std::min<std::uint64_t>(file.Size() + 1, File::ChunkSize), '\0');
    while (const std::size_t count = *Checked(file.Read(buffer), path)) {
        if (!take(std::string_view(buffer).substr(0, count))) return;
    }
}

bool HoldsNul(std::string_view content) {
    return content.find('\0') != std::string_view::npos;
}

bool FileHoldsNul(std::string_view path) {
    bool found = false;
    // The first NUL makes this return false, which ends the reading early.
    ReadPieces(path, [&](std::string_view piece) { return !(found = HoldsNul(piece)); });
    return found;
}

/// Hands the converted file to `take` in pieces.
void Stream(std::string_view from, LineEnds lineEnds, const std::function<void(std::string_view)>& take) {
    // This needs a pass of its own over the file: a NUL found during conversion would come too
    // late for the pieces already handed on.
    if (lineEnds != LineEnds::Unchanged && FileHoldsNul(from)) lineEnds = LineEnds::Unchanged;
    std::string pending;
    ReadPieces(from, [&](std::string_view piece) {
        pending += piece;
        // What becomes of the last two CRs depends on the next piece.
        const std::size_t ready = pending.size() - (pending.ends_with("\r\r") ? 2 : pending.ends_with('\r') ? 1 : 0);
        // With "a\r" pending, only "a" goes out. If the next piece begins with LF, the two then
        // meet as one CR LF instead of being converted apart.
        take(ConvertText(std::string_view(pending).substr(0, ready), lineEnds));
        pending.erase(0, ready);
        return true;
    });
    // At most two CRs are left here, with no LF to follow, so they go out as they are.
    if (!pending.empty()) take(pending);
}

void Stream(std::string_view from, File& to, std::string_view toPath, LineEnds lineEnds) {
    Stream(from, lineEnds, [&](std::string_view piece) { Checked(to.Write(piece), toPath); });
}

StagedFile Stage(std::string_view path) {
    if (std::optional<StagedFile> staged = StagedFile::For(path)) return std::move(*staged);
    // Should this fail, staging says why.
    if (files::LastError() == files::Error::NotFound)
        files::CreateDirectory(path.substr(0, path.find_last_of("\\/") + 1));
    return *Checked(StagedFile::For(path), path);
}

void Commit(StagedFile& staged, const Destination& destination) {
    std::optional<std::time_t> modified = destination.modified;
    // A given `modified` wins. Otherwise a stamp of 1000 becomes 999; it is read here because the
    // content has been written by now.
    if (const std::time_t written = staged.WrittenAt(); !modified && destination.datedBack && written > 0) {
        modified = written - 1;
    }
    Checked(staged.Commit(destination.readOnly, modified, destination.durability), destination.path);
}

}  // namespace

std::string Convert(std::string_view content, LineEnds lineEnds) {
    return ConvertText(content, HoldsNul(content) ? LineEnds::Unchanged : lineEnds);
}

void CopyConverted(std::string_view from, std::string_view to, LineEnds lineEnds) {
    File copy = *Checked(File::Open(to, File::Mode::Create), to);
    Stream(from, copy, to, lineEnds);
    TakeModeOf(copy, from);
    Checked(copy.Close(), to);
}

bool ConvertsTo(std::string_view from, std::string_view to, LineEnds lineEnds) {
    File other = *Checked(File::Open(to), to);
    std::string expected;
    bool same = true;
    Stream(from, lineEnds, [&](std::string_view piece) {
        expected.resize(piece.size());
        // A short read means that the other file ends too early. After the first difference
        // nothing more is read from it, though the conversion runs on to its end.
        same = same && Checked(other.Read(expected), to) == piece.size() && expected == piece;
    });
    char more = 0;
    // A byte left over here means that the other file is longer, even though every piece matched.
    return same && Checked(other.Read({&more, 1}), to) == 0;
}

void Destination::Receive(std::string_view content) const {
    StagedFile staged = Stage(path);
    Checked(staged.Content().Write(content), path);
    Commit(staged, *this);
}

void Destination::ReceiveFile(std::string_view from, LineEnds lineEnds) const {
    StagedFile staged = Stage(path);
    Stream(from, staged.Content(), path, lineEnds);
    Commit(staged, *this);
}

}  // namespace orvane::runners
