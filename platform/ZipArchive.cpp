/*
 * Loads libzip at run time and wraps it in a reader and a writer. An open archive proves that the
 * library is there, so code that holds one calls `LibZip()` without testing it. The writer gives
 * libzip a callback in place of a path: adding an entry registers a source, and closing the
 * archive in `Commit` makes libzip pull the sources' bytes and push the finished zip through
 * `Output::Answer` into a staged file. Replacing the target is the last step.
 */
#include "platform/ZipArchive.h"

#include <algorithm>
#include <cstdint>

#include <unistd.h>

#include "platform/File.h"
#include "platform/HostPath.h"
#include "platform/OnDemandLibrary.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// zlib's own balance of speed and size; libzip would choose the slowest level.
constexpr zip_uint32_t CompressionLevel = 6;
// The upper 16 bits hold the Unix mode: here a regular file with rw-r--r--, so 0100644 becomes
// 0x81A40000. They take effect together with `ZIP_OPSYS_UNIX`.
constexpr zip_uint32_t PlainFileAttributes = 0100644U << 16U;
constexpr zip_uint32_t FolderAttributes = 040755U << 16U;

/// An archive without entries is just this closing record, which libzip declines to write.
constexpr std::string_view EmptyArchive{"PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

std::string StoredName(std::string_view name) {
    return ReplaceAll(name, "\\", "/");
}

std::optional<ZipFunctions> Load() {
    OnDemandLibrary library("libzip.so.4");
    ZipFunctions zip{};
    library.Bind(zip.open, "zip_open");
    library.Bind(zip.openFromSource, "zip_open_from_source");
    library.Bind(zip.close, "zip_close");
    library.Bind(zip.discard, "zip_discard");
    library.Bind(zip.getNumEntries, "zip_get_num_entries");
    library.Bind(zip.getName, "zip_get_name");
    library.Bind(zip.statIndex, "zip_stat_index");
    library.Bind(zip.statInit, "zip_stat_init");
    library.Bind(zip.fopenIndex, "zip_fopen_index");
    library.Bind(zip.fread, "zip_fread");
    library.Bind(zip.fclose, "zip_fclose");
    library.Bind(zip.errorToData, "zip_error_to_data");
    library.Bind(zip.sourceFunctionCreate, "zip_source_function_create");
    library.Bind(zip.sourceFile, "zip_source_file");
    library.Bind(zip.sourceBuffer, "zip_source_buffer");
    library.Bind(zip.sourceZip, "zip_source_zip");
    library.Bind(zip.sourceFree, "zip_source_free");
    library.Bind(zip.dirAdd, "zip_dir_add");
    library.Bind(zip.fileAdd, "zip_file_add");
    library.Bind(zip.setFileCompression, "zip_set_file_compression");
    library.Bind(zip.fileSetExternalAttributes, "zip_file_set_external_attributes");
    // All or nothing: one function that is not found makes the library count as absent, so users
    // of the table need not test single pointers.
    if (!library.Complete()) return std::nullopt;
    return zip;
}

}  // namespace

const ZipFunctions* LibZip() {
    // Loaded once, on the first call. A failure is kept as well and not tried again while the
    // process runs.
    static const std::optional<ZipFunctions> zip = Load();
    return zip ? &*zip : nullptr;
}

std::optional<ZipReader> ZipReader::Open(std::string_view path) {
    const auto hostPath = ToHostPath(path);
    if (!hostPath || !LibZip()) return std::nullopt;
    ZipReader reader;
    reader.archive_.reset(LibZip()->open(hostPath->c_str(), ZIP_RDONLY, nullptr));
    if (!reader.archive_) return std::nullopt;

    const auto count = static_cast<zip_uint64_t>(LibZip()->getNumEntries(reader.archive_.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        // Raw names reach us byte for byte, without libzip converting them to another encoding.
        // One unreadable name fails the whole open, so that `names_` stays aligned with the
        // archive's indexes.
        const char* name = LibZip()->getName(reader.archive_.get(), index, ZIP_FL_ENC_RAW);
        if (!name) return std::nullopt;
        reader.names_.push_back(ReplaceAll(name, "/", "\\"));
    }
    return reader;
}

std::optional<std::pair<std::uint64_t, std::uint32_t>> ZipReader::Recorded(std::size_t index) const {
    zip_stat_t status;
    LibZip()->statInit(&status);
    if (LibZip()->statIndex(archive_.get(), index, 0, &status) != 0) return std::nullopt;
    // libzip flags which fields it has filled in; without these two flags the numbers would be
    // meaningless.
    if ((status.valid & ZIP_STAT_SIZE) == 0 || (status.valid & ZIP_STAT_CRC) == 0) return std::nullopt;
    return std::pair{static_cast<std::uint64_t>(status.size), static_cast<std::uint32_t>(status.crc)};
}

bool ZipReader::Read(std::size_t index, const std::function<bool(std::string_view)>& take) const {
    zip_stat_t status;
    if (LibZip()->statIndex(archive_.get(), index, 0, &status) != 0) return false;
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(LibZip()->fopenIndex(archive_.get(), index, 0),
                                                                  LibZip()->fclose);
    if (!entry) return false;

    // The checksum is tested only by the read that finds the end, so there is always room for one byte more.
    std::string buffer(std::min<zip_uint64_t>(status.size, File::ChunkSize) + 1, '\0');
    // `left` counts down from the recorded length. For 10 bytes the buffer holds 11: the first
    // read may bring all 10, the next brings 0 with nothing left, and the answer is true. If the
    // data ends after 8, `left` is still 2 and the entry counts as damaged; an eleventh byte is
    // refused before `take` sees it. A negative count is libzip's own error, a wrong checksum
    // included.
    for (zip_uint64_t left = status.size;;) {
        const zip_int64_t count = LibZip()->fread(entry.get(), buffer.data(), buffer.size());
        if (count <= 0) return count == 0 && left == 0;
        const auto size = static_cast<std::size_t>(count);
        if (size > left || !take({buffer.data(), size})) return false;
        left -= size;
    }
}

/// What libzip sees as a file that does not exist yet.
struct ZipWriter::Output {
    std::optional<StagedFile> staged;

    // libzip calls this for each step of writing the archive, with `self` being the `Output` given
    // to the constructor. `staged` must be set, which the constructor ensures before it creates
    // the source.
    static zip_int64_t Answer(void* self, void* data, zip_uint64_t size, zip_source_cmd_t command) {
        File& file = static_cast<Output*>(self)->staged->Content();
        switch (command) {
        case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_WRITE:
            return file.Write({static_cast<const char*>(data), size}) ? static_cast<zip_int64_t>(size) : -1;
        case ZIP_SOURCE_TELL_WRITE: return ::lseek(file.Descriptor(), 0, SEEK_CUR);
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* seek = static_cast<const zip_source_args_seek_t*>(data);
            // libzip moves back to complete headers whose sizes it learns late. It expects 0 for
            // success here, not the new position that `lseek` returns.
            return ::lseek(file.Descriptor(), seek->offset, seek->whence) < 0 ? -1 : 0;
        }
        // A record with no field marked valid tells libzip nothing about existing content.
        case ZIP_SOURCE_STAT: LibZip()->statInit(static_cast<zip_stat_t*>(data)); return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR: {
            const zip_error_t error{ZIP_ER_WRITE, 0, nullptr};
            return LibZip()->errorToData(&error, data, size);
        }
        // Opening, closing and libzip's own commit need no action, as `ZipWriter::Commit` decides
        // about the staged file.
        default: return 0;
        }
    }
};

// The `Output` lives on the heap because libzip keeps its address. When any step fails `archive_`
// stays null, and from then on the adding methods and `Commit` answer false.
ZipWriter::ZipWriter(std::string_view path) : output_(std::make_unique<Output>(Output{StagedFile::For(path)})) {
    if (!output_->staged || !LibZip()) return;
    zip_source_t* sink = LibZip()->sourceFunctionCreate(Output::Answer, output_.get(), nullptr);
    if (!sink) return;
    archive_.reset(LibZip()->openFromSource(sink, ZIP_CREATE | ZIP_TRUNCATE, nullptr));
    // The archive takes over the source only when opening succeeds; until then it is ours to free.
    if (!archive_) LibZip()->sourceFree(sink);
}

// Defined here, where `Output` is complete. `archive_` is declared last and so destroyed first,
// while the `Output` that its callback uses still exists.
ZipWriter::~ZipWriter() = default;

bool ZipWriter::AddFolder(std::string_view name) {
    const zip_int64_t index =
        archive_ ? LibZip()->dirAdd(archive_.get(), StoredName(name).c_str(), ZIP_FL_ENC_GUESS) : -1;
    return index >= 0 && LibZip()->fileSetExternalAttributes(archive_.get(), static_cast<zip_uint64_t>(index), 0,
                                                             ZIP_OPSYS_UNIX, FolderAttributes) == 0;
}

bool ZipWriter::AddFile(std::string_view name, std::string_view file) {
    const auto hostPath = ToHostPath(file);
    // The tests come before the source is made, so a refusal has nothing to free. Zero for start
    // and length means the whole file.
    return archive_ && hostPath && files::IsFile(file) &&
           Add(name, LibZip()->sourceFile(archive_.get(), hostPath->c_str(), 0, 0));
}

bool ZipWriter::AddBytes(std::string_view name, std::string_view bytes) {
    // The last 0 tells libzip not to free the buffer. It is not copied either, so the bytes must
    // stay in place until `Commit`.
    return archive_ && Add(name, LibZip()->sourceBuffer(archive_.get(), bytes.data(), bytes.size(), 0));
}

bool ZipWriter::AddCopy(const ZipReader& source, std::size_t index) {
    const std::string& name = source.names_[index];
    // Going through `Add` would give a folder the attributes of a plain file.
    if (name.ends_with('\\')) return AddFolder(name);
    return archive_ && Add(name, LibZip()->sourceZip(archive_.get(), source.archive_.get(), index, 0, 0, 0));
}

bool ZipWriter::Add(std::string_view name, zip_source_t* source) {
    const zip_int64_t added =
        source ? LibZip()->fileAdd(archive_.get(), StoredName(name).c_str(), source, ZIP_FL_ENC_GUESS) : -1;
    // A source that was not accepted still belongs to us, and freeing null does nothing. A name
    // that the archive already has is refused here too, since overwriting is not asked for.
    if (added < 0) {
        LibZip()->sourceFree(source);
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(added);
    // The match is exact: "mimetype" is stored, while "docs\mimetype" is deflated. If this step or
    // the next fails, the entry is already in the archive, so the caller must not go on to
    // `Commit`.
    const zip_int32_t method = name == MimeTypeEntry ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    return LibZip()->setFileCompression(archive_.get(), index, method, CompressionLevel) == 0 &&
           LibZip()->fileSetExternalAttributes(archive_.get(), index, 0, ZIP_OPSYS_UNIX, PlainFileAttributes) == 0;
}

bool ZipWriter::Commit() {
    if (!archive_) return false;
    StagedFile& staged = *output_->staged;
    if (LibZip()->getNumEntries(archive_.get(), 0) == 0) return staged.Content().Write(EmptyArchive) && staged.Commit();
    // A failed close leaves the archive open and still owned by `archive_`, whose destructor then
    // discards it.
    if (LibZip()->close(archive_.get()) != 0) return false;
    static_cast<void>(archive_.release());  // Closing has freed it.
    return staged.Commit();
}

}  // namespace orvane
