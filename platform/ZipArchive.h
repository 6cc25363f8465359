#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <zip.h>

// libzip, with ownership and with its output sent through `StagedFile`. Only Zip.cpp needs this.
namespace orvane {

struct DiscardZip {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, DiscardZip>;

class ZipReader {
public:
    static std::optional<ZipReader> Open(std::string_view path);

    /// As Windows paths, by entry index.
    const std::vector<std::string>& Names() const { return names_; }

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
