// The one range the asset server serves of a file, as RFC 9110 reads a Range field.

#include "server/byte_range.h"

#include <gtest/gtest.h>

namespace pallix::server {
namespace {

using Kind = ByteRange::Kind;

// Each row runs against one size, so the last valid position is 18631003: a range starting there
// is a one-byte slice, and one starting at 18631004 is unsatisfiable.
TEST(ByteRange, ReadsEachFormAgainstTheFileSize) {
    constexpr std::uint64_t kSize = 18'631'004;
    struct Case {
        const char* field;
        Kind kind;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    // Blanks are accepted after "bytes=" but not before the equals sign, hence the two spaced rows
    // differ. 18446744073709551616 is one more than 64 bits hold: as a last position it means the
    // file's end, as a first position it is unsatisfiable.
    const Case cases[] = {
        {"", Kind::Whole},
        {"bytes=10-19", Kind::Slice, 10, 19},
        {"Bytes = 10-19 ", Kind::Malformed},
        {"bytes= 10 - 19", Kind::Slice, 10, 19},
        {"bytes=0-", Kind::Slice, 0, kSize - 1},
        {"bytes=0-99999999999", Kind::Slice, 0, kSize - 1},
        {"bytes=0-18446744073709551616", Kind::Slice, 0, kSize - 1},
        {"bytes=5-123456789012345678901234567890", Kind::Slice, 5, kSize - 1},
        {"bytes=18631003-", Kind::Slice, kSize - 1, kSize - 1},
        {"bytes=18631004-", Kind::Unsatisfiable},
        {"bytes=99999999-", Kind::Unsatisfiable},
        {"bytes=18446744073709551616-", Kind::Unsatisfiable},
        {"bytes=-500", Kind::Slice, kSize - 500, kSize - 1},
        {"bytes=-99999999999999999999", Kind::Slice, 0, kSize - 1},
        {"bytes=-0", Kind::Unsatisfiable},
        {"bytes=0-,5-9", Kind::Whole},
        {"bytes=20-10", Kind::Malformed},
        {"bytes=z", Kind::Malformed},
        {"bytes=1-2x", Kind::Malformed},
        {"bytes=-", Kind::Malformed},
        {"items=0-5", Kind::Malformed},
    };
    for (const auto& c : cases) {
        // Names the field in a failure message, as the rows share the same checks.
        SCOPED_TRACE(c.field);
        const ByteRange range = parseByteRange(c.field, kSize);
        EXPECT_EQ(range.kind, c.kind);
        // Other kinds carry no meaningful positions, so their rows leave them out.
        if (c.kind == Kind::Slice) {
            EXPECT_EQ(range.first, c.first);
            EXPECT_EQ(range.last, c.last);
        }
    }
}

// With size 0 there is no last byte to name, so both range forms are refused, while an absent
// field still means the whole, empty file.
TEST(ByteRange, NothingOfAnEmptyFileCanBeServed) {
    EXPECT_EQ(parseByteRange("bytes=0-", 0).kind, Kind::Unsatisfiable);
    EXPECT_EQ(parseByteRange("bytes=-5", 0).kind, Kind::Unsatisfiable);
    EXPECT_EQ(parseByteRange("", 0).kind, Kind::Whole);
}

}  // namespace
}  // namespace pallix::server
