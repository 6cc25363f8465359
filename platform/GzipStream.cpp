/*
 * Compresses and expands files with zlib, from the place where the source stands to its end, in
 * blocks of 64 KiB so that memory stays bounded whatever the size. Both directions write to the
 * target as they go, so a false result can leave part of the output there.
 */
#include "platform/GzipStream.h"

#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/File.h"

namespace orvane {
namespace {

constexpr int CompressionLevel = 6;
constexpr int MemoryLevel = 8;
/// zlib's way of asking for the largest window inside a gzip wrapper.
constexpr int GzipWindowBits = MAX_WBITS + 16;
constexpr unsigned BlockSize = 64 * 1024;

}  // namespace

bool WriteGzipped(File& source, File& target) {
    z_stream stream{};
    if (deflateInit2(&stream, CompressionLevel, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> cleanUp(&stream, deflateEnd);

    std::string input(BlockSize, '\0');
    std::string output(BlockSize, '\0');
    for (bool last = false; !last;) {
        const auto count = source.Read(input);
        if (!count) return false;
        // A block that is not full marks the end. A source of exactly 65536 bytes therefore takes
        // a second round with a count of 0, which still has to run for Z_FINISH to write the
        // trailer.
        last = *count < BlockSize;
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(*count);
        // A full output block may mean that zlib holds more, so it is called again with the input
        // left over.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = BlockSize;
            if (deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR) return false;
            if (!target.Write({output.data(), BlockSize - stream.avail_out})) return false;
        } while (stream.avail_out == 0);
    }
    return true;
}

bool WriteGunzipped(File& source, File& target) {
    // zlib closes the descriptor that it is given.
    const int descriptor = ::fcntl(source.Descriptor(), F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<gzFile_s, int (*)(gzFile)> stream(gzdopen(descriptor, "rb"), gzclose);
    if (!stream) {
        ::close(descriptor);
        return false;
    }

    std::string block(BlockSize, '\0');
    for (;;) {
        const int count = gzread(stream.get(), block.data(), BlockSize);
        // Data that ends early is reported only on closing.
        if (count <= 0) return count == 0 && gzclose(stream.release()) == Z_OK;
        if (!target.Write({block.data(), static_cast<std::size_t>(count)})) return false;
    }
}

}  // namespace orvane
