/*
 * Checks the Csv reader through its public interface. A table of inputs covers how text becomes
 * headers and rows, and separate tests cover lookups, rows of the wrong length, repeated parsing
 * and refused separators. Several of them construct an empty or header-only Csv first and then
 * call parse or parseText on it, to see what state carries over.
 */
#include "toolkit/csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Corvane::Runtime {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Cells = std::vector<std::string>;

// One input and its expected outcome. An empty optional in headers means no header was parsed,
// which differs from a header without cells.
struct ParseCase {
    const char* name;
    std::string text;
    char16_t separator;
    bool header;
    std::optional<Cells> headers;
    Rows rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvParses : public ::testing::TestWithParam<ParseCase> {};

// Compares the rows whole, so a missing, extra or reordered cell fails as well as a wrong one.
TEST_P(CsvParses, IntoHeadersAndRows) {
    const ParseCase& c = GetParam();
    const Csv csv(c.text, c.separator, c.header);
    EXPECT_EQ(csv.Headers(), c.headers);
    EXPECT_EQ(csv.Words(), c.rows);
    EXPECT_EQ(csv.Count(), static_cast<int>(c.rows.size()));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. In the literals, \\n is the two characters backslash and n, while \n is a real
// line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvParses,
    ::testing::Values(
        ParseCase{"CrLfAndBlankLine", "a,b\r\n1,2\r\n\r\n3,4\r\n", u',', true, Cells{"a", "b"},
                  Rows{{"1", "2"}, {"3", "4"}}},
        ParseCase{"BlankLineOfSpaces", "a,b\n1,2\n \t \n3,4", u',', true, Cells{"a", "b"},
                  Rows{{"1", "2"}, {"3", "4"}}},
        ParseCase{"NoHeaderRowsOfAnyLength", "a,b\n1,2,3", u',', false, std::nullopt,
                  Rows{{"a", "b"}, {"1", "2", "3"}}},
        ParseCase{"EscapedLineBreakInDataOnly", "h\\nx,y\nx\\ny,z", u',', true, Cells{"h\\nx", "y"},
                  Rows{{"x\ny", "z"}}},
        ParseCase{"EscapedBackslashBeforeN", "p\\\\nq", u',', false, std::nullopt,
                  Rows{{"p\\\nq"}}},
        ParseCase{"QuotesDoNotProtectSeparators", "\"a,b\"", u',', false, std::nullopt,
                  Rows{{"\"a", "b\""}}},
        ParseCase{"OnlyTheWholeTextIsTrimmed", "  a , b  ", u',', true, Cells{"a ", " b"}, Rows{}},
        ParseCase{"IdeographicSpacesTrimmed", "\u3000a,b\n1,2\u3000\u3000", u',', true,
                  Cells{"a", "b"}, Rows{{"1", "2"}}},
        ParseCase{"EmptyCellsKept", "a,,b,", u',', false, std::nullopt, Rows{{"a", "", "b", ""}}},
        ParseCase{"OtherSeparator", "a;b\n1,5;2", u';', true, Cells{"a", "b"}, Rows{{"1,5", "2"}}},
        ParseCase{"WideSeparator", "名前、値\n猫、3", u'、', true, Cells{"名前", "値"},
                  Rows{{"猫", "3"}}},
        ParseCase{"EmptyText", "", u',', true, std::nullopt, Rows{}},
        ParseCase{"HeaderOnly", "a,b\n", u',', true, Cells{"a", "b"}, Rows{}}),
    [](const auto& info) { return std::string(info.param.name); });

// The column id stands at positions 0 and 2, so looking it up by name reads "2" from the first
// row; position 0 can still be reached by number.
TEST(CsvHeader, IndexesColumnsAndLooksCellsUp) {
    const Csv csv("id,name,id\n1,cat,2\n3,dog,4", u',');
    EXPECT_EQ(csv.HeaderIndex().at("name"), 1);
    EXPECT_EQ(csv.HeaderIndex().at("id"), 2);  // a repeated name ends at its last position
    EXPECT_TRUE(csv.HasColumn("name"));
    EXPECT_FALSE(csv.HasColumn("age"));
    EXPECT_EQ(csv.get(1, "name"), "dog");
    EXPECT_EQ(csv.get(0, "id"), "2");
    EXPECT_EQ(csv.get(1, 0), "3");
}

// The only valid row is 0 and the valid columns are 0 and 1, so the numeric lookups lie just
// outside the data.
TEST(CsvHeader, LookupsOutsideTheDataFail) {
    const Csv csv("a,b\n1,2", true);
    EXPECT_THROW(csv.get(1, 0), std::out_of_range);
    EXPECT_THROW(csv.get(-1, 0), std::out_of_range);
    EXPECT_THROW(csv.get(0, 2), std::out_of_range);
    EXPECT_THROW(csv.get(0, "c"), std::out_of_range);
}

TEST(CsvRowLength, MismatchStopsTheParseAndKeepsEarlierRows) {
    Csv csv("a,b", u',');
    try {
        // Parses the header again, stores 1,2 and stops at the row of three cells, so 5,6 is never
        // reached.
        csv.parse("a,b\n1,2\n1,2,3\\n4\n5,6");
        FAIL() << "parsed";
    } catch (const CsvArgumentError& e) {
        EXPECT_STREQ(e.what(), "Elements length missmatch.");
        // Holds a real line feed, as the escape is replaced before the cells are counted.
        EXPECT_EQ(e.paramName(), "text = \"1,2,3\n4\"");
    }
    EXPECT_EQ(csv.Words(), (Rows{{"1", "2"}}));
}

// The same text passes without a header, since there is then no length to compare with.
TEST(CsvRowLength, MismatchFailsTheConstruction) {
    EXPECT_THROW(Csv("a,b\n1,2,3", true), CsvArgumentError);
    EXPECT_NO_THROW(Csv("a,b\n1,2,3", false));
}

TEST(CsvLines, HeaderIsTakenOutOfTheList) {
    // A plain char converts to char16_t and selects the separator constructor; the bool form
    // accepts nothing but bool.
    Csv csv("", ',');
    std::vector<std::string> lines{"a,b", "1,2", ""};
    csv.parse(lines);
    // The blank line stays in the caller's list although it adds no row.
    EXPECT_EQ(lines, (std::vector<std::string>{"1,2", ""}));
    EXPECT_EQ(csv.Words(), (Rows{{"1", "2"}}));
}

TEST(CsvLines, ANewHeaderReplacesTheOldColumns) {
    Csv csv("a,b\n1,2", true);
    csv.parse("c,d\n3,4");
    EXPECT_FALSE(csv.HasColumn("a"));
    // Row 1, not 0: the row from the first parse is still there, and only the column names were
    // replaced.
    EXPECT_EQ(csv.get(1, "d"), "4");
}

// Empty text leaves the header unset, so the first data row fails; with the header disabled the
// same row is accepted.
TEST(CsvLines, RowsNeedAHeaderFirstWhenHeaderEnabled) {
    Csv csv("", true);
    EXPECT_THROW(csv.parseText("1,2"), std::logic_error);
    Csv plain("", false);
    plain.parseText("1,2");
    EXPECT_EQ(plain.Count(), 1);
}

// The constructor encodes the separator before it parses, so the text plays no part in this
// failure.
TEST(CsvSeparator, RefusesHalfASurrogatePair) {
    EXPECT_THROW(Csv("a", char16_t{0xD800}), std::invalid_argument);
}

}  // namespace
}  // namespace Corvane::Runtime
