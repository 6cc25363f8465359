#pragma once

#include <cstddef>
#include <cstdint>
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

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }
    const std::string& Bytes() const { return bytes_; }
    /// The bytes, leaving the archive empty.
    std::string TakeBytes() { return std::move(bytes_); }
    /// How many bytes have not been read yet.
    std::size_t Remaining() const { return bytes_.size() - position_; }

    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    int ReadInt();
    /// A DWORD; anything but 0 is true.
    bool ReadBool();
    /// A DWORD of seconds since 1970, good until 2106. The small negative numbers that stand for "unknown" survive.
    std::time_t ReadTime();
    /// The number of elements that follow. Never more than `Remaining`, so it is safe to reserve.
    std::size_t ReadCount();
    std::string ReadString();
    /// The same, without a copy: it lives as long as the archive.
    std::string_view ReadStringView() { return TakeString(); }
    /// A count, then that many strings.
    std::vector<std::string> ReadStringArray();
    std::string ReadBytes(std::size_t size);

    void WriteWord(std::uint16_t number);
    void WriteDword(std::uint32_t number);
    void WriteInt(int number);
    void WriteBool(bool on);
    void WriteTime(std::time_t time);
    void WriteCount(std::size_t count);
    void WriteString(std::string_view text);
    void WriteStringArray(const std::vector<std::string>& texts);
    void WriteBytes(std::string_view bytes);

    /// Writes the field when storing and reads it when loading, so that one function describes a record both ways.
    /// Everything but a string takes a DWORD.
    void Exchange(std::string& field);
    void Exchange(std::uint32_t& field);
    void Exchange(int& field);
    void Exchange(bool& field);
    void Exchange(std::time_t& field);
    template <class Enum>
    requires std::is_enum_v<Enum>
    void Exchange(Enum& field) {
        int number = static_cast<int>(field);
        Exchange(number);
        field = static_cast<Enum>(number);
    }

private:
    CArchive(bool storing, std::string bytes);

    /// Asked for every field, so it is defined here, where the compiler can fold it into the caller.
    std::string_view Take(std::size_t size) {
        if (size > Remaining()) ThrowEndOfData();
        const std::size_t at = position_;
        position_ += size;
        return std::string_view(bytes_).substr(at, size);
    }
    [[noreturn]] static void ThrowEndOfData();
    std::string_view TakeString();

    bool storing_;
    std::string bytes_;
    std::size_t position_ = 0;
};

}  // namespace orvane
