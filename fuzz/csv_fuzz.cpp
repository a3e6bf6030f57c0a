// The CSV reader on arbitrary text. The first byte picks the settings: bit 0 the header flag,
// bits 1-3 one of eight separators (among them a three-byte one, and the backslash and the n
// of the line-break sequence); the rest is the text. The reader either fails with its
// argument error or gives rows that hold what its properties promise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/picked_input.h"
#include "toolkit/csv.h"

namespace {

using Corvane::Runtime::Csv;

// The reader takes its separator as one UTF-16 unit, while the checks search UTF-8 cells, so each
// separator stands in both tables at the same index. A change to one table needs the same change
// in the other.
constexpr std::array<char16_t, 8> kSeparators = {u',', u'\t',     u';',  u'|',
                                                 u' ', u'\u3001', u'\\', u'n'};
constexpr std::array<std::string_view, 8> kSeparatorTexts = {",", "\t",           ";",  "|",
                                                             " ", "\xE3\x80\x81", "\\", "n"};

// Only std::out_of_range counts as the expected refusal; an exception of another type passes
// through and ends the run.
template <class F>
bool throwsOutOfRange(F&& f) {
    try {
        f();
    } catch (const std::out_of_range&) {
        return true;
    }
    return false;
}

void checkCells(const std::vector<std::string>& cells, std::string_view separator) {
    for (const std::string& cell : cells) {
        fuzz::check(cell.find(separator) == std::string::npos, "a cell holds the separator");
        fuzz::check(cell.find('\r') == std::string::npos, "a cell holds a carriage return");
    }
}

void checkRows(const Csv& csv, std::string_view separator) {
    fuzz::check(csv.Count() == static_cast<int>(csv.Words().size()), "Count is not Words' size");
    if (csv.HeaderEnable()) {
        // With the header enabled, a missing header is accepted only when there are no rows
        // either.
        fuzz::check(csv.Headers().has_value() || csv.Count() == 0, "rows without a header");
    } else {
        fuzz::check(!csv.Headers() && csv.HeaderIndex().empty(), "a header although disabled");
    }
    if (csv.Headers()) {
        const auto& headers = *csv.Headers();
        checkCells(headers, separator);
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const auto found = csv.HeaderIndex().find(headers[i]);
            fuzz::check(found != csv.HeaderIndex().end() && csv.HasColumn(headers[i]),
                        "a header cell has no column");
            // A repeated name must map to its last column. For the header a,b,a the index of a has
            // to be 2: a reader that kept 0 would pass at i = 0 but fail at i = 2.
            fuzz::check(found->second >= static_cast<int>(i) &&
                            headers[static_cast<std::size_t>(found->second)] == headers[i],
                        "a header name does not keep its last position");
        }
    }
    for (int row = 0; row < csv.Count(); ++row) {
        const auto& cells = csv.Words()[static_cast<std::size_t>(row)];
        checkCells(cells, separator);
        if (csv.Headers())
            fuzz::check(cells.size() == csv.Headers()->size(), "a row does not fit the header");
        // Addresses are compared, not texts, so get must return a reference to the cell stored in
        // Words; an equal copy would fail.
        for (int column = 0; column < static_cast<int>(cells.size()); ++column)
            fuzz::check(&csv.get(row, column) == &cells[static_cast<std::size_t>(column)],
                        "get(row, column) gives another cell");
        // Throwing is slow; the first and the last row tell whether get checks the column.
        if (row == 0 || row == csv.Count() - 1) {
            // The column equal to the row's size is the first one past its end, so in an empty row
            // even column 0 must be refused.
            fuzz::check(throwsOutOfRange([&] { csv.get(row, -1); }) &&
                            throwsOutOfRange([&] { csv.get(row, static_cast<int>(cells.size())); }),
                        "get accepts a column outside the row");
        }
        // Without a header the index is empty, as checked above, and this loop does nothing.
        for (const auto& [name, column] : csv.HeaderIndex())
            fuzz::check(&csv.get(row, name) == &csv.get(row, column),
                        "get(row, name) gives another cell than its column");
    }
    // Count is one past the last row; when there are no rows this asks for row 0, which must be
    // refused too.
    fuzz::check(throwsOutOfRange([&] { csv.get(csv.Count(), 0); }), "get accepts a row too many");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::pickedInput(data, size);
    if (!input) return 0;
    const bool headerEnable = (input->pick & 1) != 0;
    // A first byte of 11 (binary 1011) enables the header through bit 0 and gives pick 5, the
    // three-byte separator.
    const std::size_t pick = (input->pick >> 1) & 7;
    const std::string_view text = input->rest;

    std::optional<Csv> csv;
    try {
        csv.emplace(text, kSeparators[pick], headerEnable);
    } catch (const Corvane::Runtime::CsvArgumentError& error) {
        // Rows are measured against the header's length, so without a header rows of different
        // lengths must be accepted. The return below also matters because csv holds no value after
        // a throw.
        fuzz::check(headerEnable, "a length mismatch without a header");
        fuzz::check(std::string_view(error.what()) == "Elements length missmatch.",
                    "another message for a length mismatch");
        return 0;
    }
    checkRows(*csv, kSeparatorTexts[pick]);
    return 0;
}
