#include "platform/CArchive.h"

#include <utility>

namespace orvane {
namespace {

/// Strings of two-byte characters announce themselves so; no byte string is written with this as its WORD length.
constexpr std::uint16_t WideStringMark = 0xFFFE;

}  // namespace

CArchive::CArchive(bool storing, std::string bytes) : storing_(storing), bytes_(std::move(bytes)) {
    // Most records are smaller, and are then written without growing.
    constexpr std::size_t UsualRecordSize = 256;
    if (storing_) bytes_.reserve(UsualRecordSize);
}

CArchive CArchive::Loading(std::string bytes) {
    return {false, std::move(bytes)};
}

void CArchive::ThrowEndOfData() {
    throw CArchiveException("The data ends unexpectedly.");
}

void CArchive::ThrowTooManyElements() {
    throw CArchiveException("The data is too short for the elements it announces.");
}

std::string_view CArchive::TakeLongString() {
    Take(1);
    std::size_t length = ReadWord();
    if (length == WordEscape) length = ReadDword();
    return Take(length);
}

std::string CArchive::ReadString() {
    return std::string(TakeString());
}

std::vector<std::string> CArchive::ReadStringArray() {
    std::vector<std::string> texts;
    for (std::size_t left = ReadCount(); left > 0; --left) texts.push_back(ReadString());
    return texts;
}

std::string CArchive::ReadBytes(std::size_t size) {
    return std::string(Take(size));
}

void CArchive::WriteLongString(std::string_view text) {
    const std::size_t length = text.size();
    const char first = static_cast<char>(ByteEscape);
    Put(&first, 1);
    WriteWord(length < WideStringMark ? static_cast<std::uint16_t>(length) : WordEscape);
    if (length >= WideStringMark) WriteDword(static_cast<std::uint32_t>(length));
    WriteBytes(text);
}

void CArchive::WriteStringArray(const std::vector<std::string>& texts) {
    WriteCount(texts.size());
    for (const std::string& text : texts) WriteString(text);
}

void CArchive::WriteBytes(std::string_view bytes) {
    Put(bytes.data(), bytes.size());
}

}  // namespace orvane
