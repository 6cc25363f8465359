#include "platform/CArchive.h"

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>

namespace orvane {
namespace {

/// A length that says "a wider length follows", after `CArchive::ByteEscape`.
constexpr std::uint16_t WordEscape = 0xFFFF;
/// Strings of two-byte characters announce themselves so; no byte string is written with this as its WORD length.
constexpr std::uint16_t WideStringMark = 0xFFFE;

/// Stored times from here to -1 are marks, not dates.
constexpr int LowestTimeMark = -256;

template <class Number>
Number FromLittleEndian(std::string_view bytes) {
    Number number = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&number, bytes.data(), sizeof number);
    } else {
        for (std::size_t i = 0; i < sizeof number; ++i)
            number |= static_cast<Number>(Number{static_cast<unsigned char>(bytes[i])} << (i * CHAR_BIT));
    }
    return number;
}

template <class Number>
std::array<char, sizeof(Number)> LittleEndian(Number number) {
    std::array<char, sizeof number> little{};
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(little.data(), &number, sizeof number);
    } else {
        for (std::size_t i = 0; i < sizeof number; ++i) little[i] = static_cast<char>(number >> (i * CHAR_BIT));
    }
    return little;
}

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

std::uint16_t CArchive::ReadWord() {
    return FromLittleEndian<std::uint16_t>(Take(sizeof(std::uint16_t)));
}

int CArchive::ReadInt() {
    return static_cast<int>(ReadDword());
}

bool CArchive::ReadBool() {
    return ReadDword() != 0;
}

std::time_t CArchive::ReadTime() {
    const std::uint32_t seconds = ReadDword();
    if (seconds >= static_cast<std::uint32_t>(LowestTimeMark)) return static_cast<int>(seconds);
    return seconds;
}

std::size_t CArchive::ReadCount() {
    std::size_t count = ReadWord();
    if (count == WordEscape) count = ReadDword();
    if (count > Remaining()) throw CArchiveException("The data is too short for the elements it announces.");
    return count;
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

void CArchive::WriteWord(std::uint16_t number) {
    const auto little = LittleEndian(number);
    Put(little.data(), little.size());
}

void CArchive::WriteInt(int number) {
    WriteDword(static_cast<std::uint32_t>(number));
}

void CArchive::WriteBool(bool on) {
    WriteInt(on);
}

void CArchive::WriteTime(std::time_t time) {
    WriteDword(static_cast<std::uint32_t>(time));
}

void CArchive::WriteCount(std::size_t count) {
    if (count < WordEscape) return WriteWord(static_cast<std::uint16_t>(count));
    WriteWord(WordEscape);
    WriteDword(static_cast<std::uint32_t>(count));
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
