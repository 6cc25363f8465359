#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

/// The bytes of an archive end early or cannot mean what the reader expects.
class CArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads or writes the binary records of project indexes, status caches and legacy setup files, in memory.
///
/// Numbers are little-endian. A string is its length (one byte; or 0xFF and a WORD; or 0xFF, 0xFFFF and a DWORD)
/// followed by its bytes. A count is a WORD, or 0xFFFF and a DWORD.
///
/// Every read checks a length against the bytes that are left before believing it, and throws `CArchiveException`.
class CArchive {
public:
    /// An empty archive to write to; `Bytes` is the result.
    static CArchive Storing() { return {true, {}}; }
    /// The same, writing into the room of `buffer`, whose bytes are dropped; `TakeBytes` gives it back.
    static CArchive Storing(std::string buffer) {
        buffer.clear();
        return {true, std::move(buffer)};
    }
    /// An archive that reads `bytes` from their start.
    static CArchive Loading(std::string bytes);
    /// An archive that is written to as in storing, but keeps nothing: it compares what is written with `bytes`, which
    /// must outlive it, and `Matches` tells whether it was all of them.
    static CArchive Comparing(std::string_view bytes) {
        CArchive archive(false, {});  // Which keeps no room for bytes.
        archive.storing_ = true;
        archive.compared_ = bytes;
        archive.comparing_ = true;
        return archive;
    }
    /// Of an archive that compares: whether exactly the bytes it was made with have been written to it.
    bool Matches() const { return comparing_ && !differs_ && position_ == compared_.size(); }

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }
    const std::string& Bytes() const { return bytes_; }
    /// The bytes, leaving the archive empty.
    std::string TakeBytes() { return std::move(bytes_); }
    /// How many bytes have not been read yet.
    std::size_t Remaining() const { return bytes_.size() - position_; }

    // The reads and writes of numbers are asked for every field of every record, so they are defined here, where the
    // compiler can fold them into the caller; what is rarer or longer lies in CArchive.cpp.
    std::uint16_t ReadWord() {
        const std::string_view bytes = Take(sizeof(std::uint16_t));
        if constexpr (std::endian::native == std::endian::little) {
            std::uint16_t number = 0;
            std::memcpy(&number, bytes.data(), sizeof number);
            return number;
        } else {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                              static_cast<unsigned char>(bytes[1]) << 8);
        }
    }
    std::uint32_t ReadDword() {
        const std::string_view bytes = Take(sizeof(std::uint32_t));
        std::uint32_t number = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&number, bytes.data(), sizeof number);
        } else {
            for (std::size_t i = 0; i < sizeof number; ++i)
                number |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (i * 8);
        }
        return number;
    }
    int ReadInt() { return static_cast<int>(ReadDword()); }
    /// A DWORD; anything but 0 is true.
    bool ReadBool() { return ReadDword() != 0; }
    /// A DWORD of seconds since 1970, good until 2106. The small negative numbers that stand for "unknown" survive.
    std::time_t ReadTime() {
        const std::uint32_t seconds = ReadDword();
        if (seconds >= static_cast<std::uint32_t>(LowestTimeMark)) return static_cast<int>(seconds);
        return seconds;
    }
    /// The number of elements that follow. Never more than `Remaining`, so it is safe to reserve.
    std::size_t ReadCount() {
        std::size_t count = ReadWord();
        if (count == WordEscape) count = ReadDword();
        if (count > Remaining()) ThrowTooManyElements();
        return count;
    }
    std::string ReadString();
    /// The same, without a copy: it lives as long as the archive.
    std::string_view ReadStringView() { return TakeString(); }
    /// A count, then that many strings.
    std::vector<std::string> ReadStringArray();
    std::string ReadBytes(std::size_t size);

    void WriteWord(std::uint16_t number) {
        const char little[sizeof number] = {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)};
        Put(little, sizeof number);
    }
    void WriteDword(std::uint32_t number) {
        char little[sizeof number];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(little, &number, sizeof number);
        } else {
            for (std::size_t i = 0; i < sizeof number; ++i) little[i] = static_cast<char>(number >> (i * 8));
        }
        Put(little, sizeof number);
    }
    void WriteInt(int number) { WriteDword(static_cast<std::uint32_t>(number)); }
    void WriteBool(bool on) { WriteInt(on); }
    void WriteTime(std::time_t time) { WriteDword(static_cast<std::uint32_t>(time)); }
    void WriteCount(std::size_t count) {
        if (count < WordEscape) return WriteWord(static_cast<std::uint16_t>(count));
        WriteWord(WordEscape);
        WriteDword(static_cast<std::uint32_t>(count));
    }
    void WriteString(std::string_view text) {
        if (text.size() >= ByteEscape) return WriteLongString(text);
        const char length = static_cast<char>(text.size());
        Put(&length, 1);
        Put(text.data(), text.size());
    }
    void WriteStringArray(const std::vector<std::string>& texts);
    void WriteBytes(std::string_view bytes);

    /// Writes the field when storing and reads it when loading, so that one function describes a record both ways.
    /// Everything but a string takes a DWORD.
    // Asked for every field of a record, so they are defined here, where the compiler can fold them into the caller.
    void Exchange(std::string& field) {
        if (storing_) return WriteString(field);
        // Appended to an emptied string rather than assigned, which checks whether the two overlap: the bytes of an
        // archive are never those of a field.
        const std::string_view text = TakeString();
        field.clear();
        field.append(text.data(), text.size());
    }
    void Exchange(std::uint32_t& field) {
        if (storing_) return WriteDword(field);
        field = ReadDword();
    }
    void Exchange(int& field) {
        if (storing_) return WriteDword(static_cast<std::uint32_t>(field));
        field = static_cast<int>(ReadDword());
    }
    void Exchange(bool& field) {
        if (storing_) return WriteDword(field ? 1 : 0);
        field = ReadDword() != 0;
    }
    void Exchange(std::time_t& field) {
        if (storing_) return WriteTime(field);
        field = ReadTime();
    }
    template <class Enum>
    requires std::is_enum_v<Enum>
    void Exchange(Enum& field) {
        int number = static_cast<int>(field);
        Exchange(number);
        field = static_cast<Enum>(number);
    }

private:
    CArchive(bool storing, std::string bytes);

    /// Lengths that say "a wider length follows".
    static constexpr std::uint8_t ByteEscape = 0xFF;
    static constexpr std::uint16_t WordEscape = 0xFFFF;
    /// Stored times from here to -1 are marks, not dates.
    static constexpr int LowestTimeMark = -256;

    std::string_view Take(std::size_t size) {
        if (size > Remaining()) ThrowEndOfData();
        const std::size_t at = position_;
        position_ += size;
        return std::string_view(bytes_).substr(at, size);
    }
    [[noreturn]] static void ThrowEndOfData();
    [[noreturn]] static void ThrowTooManyElements();
    std::string_view TakeString() {
        if (Remaining() == 0) ThrowEndOfData();
        const auto length = static_cast<std::uint8_t>(bytes_[position_]);
        if (length == ByteEscape) return TakeLongString();
        ++position_;
        return Take(length);
    }
    /// A string whose length is longer than its first byte.
    std::string_view TakeLongString();
    void WriteLongString(std::string_view text);
    /// Every write ends here: it appends the bytes, or compares them with those that come next. Defined here, so that
    /// a write of a number compares it in place.
    void Put(const char* data, std::size_t size) {
        if (!comparing_) {
            bytes_.append(data, size);
        } else if (!differs_ && size <= compared_.size() - position_ &&
                   std::memcmp(compared_.data() + position_, data, size) == 0) {
            position_ += size;
        } else {
            differs_ = true;
        }
    }

    bool storing_;
    std::string bytes_;
    /// Read up to here in loading; compared up to here in comparing.
    std::size_t position_ = 0;
    bool comparing_ = false;
    bool differs_ = false;
    std::string_view compared_;
};

}  // namespace orvane
