#include "orvcore/core/binary/XmlLines.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/File.h"

namespace orvane {
namespace {

/// Reads a file byte by byte, with LF for CR LF.
class TextReader {
public:
    static constexpr int End = -1;

    explicit TextReader(std::string_view path) : file_(File::Open(path)) {}

    int Next() {
        const int byte = TakeByte();
        return byte == '\r' && PeekByte() == '\n' ? TakeByte() : byte;
    }

    /// The next byte of the file as it stands there.
    int PeekByte() {
        if (position_ == buffer_.size()) Fill();
        return buffer_.empty() ? End : static_cast<unsigned char>(buffer_[position_]);
    }

    /// Tells a failure from the end of the file.
    bool IsSound() const { return file_.has_value(); }

private:
    int TakeByte() {
        const int byte = PeekByte();
        if (byte != End) ++position_;
        return byte;
    }

    void Fill() {
        buffer_.resize(File::ChunkSize);
        const auto count = file_ ? file_->Read(buffer_) : std::nullopt;
        if (!count) file_.reset();
        buffer_.resize(count.value_or(0));
        position_ = 0;
    }

    std::optional<File> file_;
    std::string buffer_;
    std::size_t position_ = 0;
};

/// Copies a text, leaving it to `keep(previous, byte, next)` whether a byte stays, and to `breakAfter(byte, next)`
/// whether a line break follows it.
template <class Keep, class BreakAfter>
bool CopyText(std::string_view from, std::string_view to, Keep keep, BreakAfter breakAfter) {
    TextReader reader(from);
    auto output = File::Open(to, File::Mode::Create);
    if (!output) return false;

    std::string buffer;
    for (int previous = TextReader::End, byte; (byte = reader.Next()) != TextReader::End; previous = byte) {
        const int next = reader.PeekByte();
        if (!keep(previous, byte, next)) continue;
        if (byte != '\n') buffer += static_cast<char>(byte);
        if (byte == '\n' || breakAfter(byte, next)) buffer += "\r\n";
        if (buffer.size() < File::ChunkSize) continue;
        if (!output->Write(buffer)) return false;
        buffer.clear();
    }
    return reader.IsSound() && output->Write(buffer) && output->Close();
}

bool AreAdjacentTags(int before, int after) {
    return before == '>' && after == '<';
}

}  // namespace

bool SplitXmlTags(std::string_view part, std::string_view lines) {
    return CopyText(
        part, lines, [](int, int, int) { return true; }, AreAdjacentTags);
}

bool JoinXmlLines(std::string_view lines, std::string_view part) {
    const auto keep = [first = true](int previous, int byte, int next) mutable {
        return byte != '\n' || std::exchange(first, false) || !AreAdjacentTags(previous, next);
    };
    return CopyText(lines, part, keep, [](int, int) { return false; });
}

bool IsSameXmlText(std::string_view a, std::string_view b) {
    TextReader first(a), second(b);
    for (;;) {
        const int byte = first.Next();
        if (byte != second.Next() || byte == '\0') return false;
        if (byte == TextReader::End) return first.IsSound() && second.IsSound();
    }
}

}  // namespace orvane
