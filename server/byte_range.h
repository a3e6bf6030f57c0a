#pragma once
// The one byte range of a "Range" field that the asset server serves, against the file's size
// (RFC 9110, 14.1.2): a last position beyond the end means the end, however many digits it
// has; a first position at or beyond the end cannot be satisfied. Several ranges get the whole
// file (a multipart answer would be as large as the ranges make it).

#include <cstdint>
#include <string_view>

namespace pallix::server {

struct ByteRange {
    enum class Kind {
        Whole,          // no range, or several: 200 with the file
        Slice,          // 206 with bytes first..last
        Unsatisfiable,  // 416, Content-Range: bytes */size
        Malformed,      // not a byte range: 416 as well
    };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive
};

// `field`: the "Range" field's value, empty when there was none.
ByteRange parseByteRange(std::string_view field, std::uint64_t size);

}  // namespace pallix::server
