/*
 * Opens the file once, checks it through its descriptor, and turns the range field and the file's
 * size into a status, headers and a window of offset and length. No content is read here: the
 * provider left in `res` reads it later, piece by piece, so it shares the open descriptor, which
 * closes when the last holder lets go.
 */
#include "server/asset_files.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/byte_range.h"

namespace pallix::server {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Keep this behind the shared_ptr: a plain copy would close the same descriptor twice.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool serveAssetFile(const std::filesystem::path& file, std::string_view rangeField,
                    httplib::Response& res) {
    auto open = std::make_shared<OpenFile>();
    open->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Asking the descriptor, not the path, ties type and size to the very file that is read. A
    // directory can be opened read-only, so S_ISREG is what turns it away.
    if (open->fd < 0 || ::fstat(open->fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        res.status = 404;
        return false;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const ByteRange range = parseByteRange(rangeField, size);
    res.set_header("Accept-Ranges", "bytes");
    std::uint64_t offset = 0;
    std::uint64_t length = size;
    switch (range.kind) {
        case ByteRange::Kind::Unsatisfiable:
        case ByteRange::Kind::Malformed:
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            return true;
        case ByteRange::Kind::Slice:
            res.status = 206;
            offset = range.first;
            // Both ends are inclusive: 10-19 is 19 - 10 + 1 = 10 bytes.
            length = range.last - range.first + 1;
            res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                std::to_string(range.last) + "/" +
                                                std::to_string(size));
            break;
        case ByteRange::Kind::Whole:
            res.status = 200;
            break;
    }
    res.set_content_provider(
        static_cast<std::size_t>(length), "application/octet-stream",
        [open, offset](std::size_t at, std::size_t left, httplib::DataSink& sink) {
            std::vector<char> piece(std::min(left, kPiece));
            // `at` counts from the start of the answer, not of the file: for the slice 10-19, `at`
            // 4 reads from position 14.
            const ssize_t got =
                ::pread(open->fd, piece.data(), piece.size(), static_cast<off_t>(offset + at));
            // A file cut short meanwhile ends the answer early: the client sees it incomplete.
            if (got <= 0) return false;
            return sink.write(piece.data(), static_cast<std::size_t>(got));
        });
    return true;
}

}  // namespace pallix::server
