#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <zip.h>

// libzip, with ownership and with its output sent through `StagedFile`. Only Zip.cpp needs this.
namespace orvane {

/// The functions of libzip that are in use. The library is loaded on first use, because loading it and the
/// cryptography that it needs takes a tenth of a short command's time, and most commands never open a package.
struct ZipFunctions {
    decltype(&zip_open) open;
    decltype(&zip_open_from_source) openFromSource;
    decltype(&zip_close) close;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) getNumEntries;
    decltype(&zip_get_name) getName;
    decltype(&zip_stat_index) statIndex;
    decltype(&zip_stat_init) statInit;
    decltype(&zip_fopen_index) fopenIndex;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_error_to_data) errorToData;
    decltype(&zip_source_function_create) sourceFunctionCreate;
    decltype(&zip_source_file) sourceFile;
    decltype(&zip_source_buffer) sourceBuffer;
    decltype(&zip_source_zip) sourceZip;
    decltype(&zip_source_free) sourceFree;
    decltype(&zip_dir_add) dirAdd;
    decltype(&zip_file_add) fileAdd;
    decltype(&zip_set_file_compression) setFileCompression;
    decltype(&zip_file_set_external_attributes) fileSetExternalAttributes;
};

/// Null when libzip is not installed; then no package can be opened or written.
const ZipFunctions* LibZip();

struct DiscardZip {
    void operator()(zip_t* archive) const { LibZip()->discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, DiscardZip>;

class ZipReader {
public:
    static std::optional<ZipReader> Open(std::string_view path);

    /// As Windows paths, by entry index.
    const std::vector<std::string>& Names() const { return names_; }

    /// The length and the CRC-32 that the zip's directory records for the entry.
    std::optional<std::pair<std::uint64_t, std::uint32_t>> Recorded(std::size_t index) const;

    /// Hands the entry's bytes to `take`, piece by piece. False when `take` says so or the entry is damaged.
    bool Read(std::size_t index, const std::function<bool(std::string_view)>& take) const;

private:
    friend class ZipWriter;

    ZipHandle archive_;
    std::vector<std::string> names_;
};

/// Collects entries, and reads and writes their bytes only in `Commit`: what it is given must last until then.
class ZipWriter {
public:
    explicit ZipWriter(std::string_view path);
    ~ZipWriter();

    bool AddFolder(std::string_view name);
    bool AddFile(std::string_view name, std::string_view file);
    bool AddBytes(std::string_view name, std::string_view bytes);
    bool AddCopy(const ZipReader& source, std::size_t index);

    /// Puts the finished archive in the place of the target.
    bool Commit();

private:
    struct Output;

    bool Add(std::string_view name, zip_source_t* source);

    std::unique_ptr<Output> output_;
    ZipHandle archive_;
};

/// The entry of an OpenDocument package that programs look for at a fixed offset.
inline constexpr std::string_view MimeTypeEntry = "mimetype";

}  // namespace orvane
