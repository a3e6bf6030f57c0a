/*
 * Turns delimited text into rows of cells, with an optional header that maps column names to
 * positions. Text passes through trimming, line splitting and then parseText, which unescapes a
 * line, splits it and appends it to the stored rows. Repeated parse calls add to the same rows,
 * while a new header replaces the names for all of them, including rows read earlier. Both get
 * overloads read those rows, the named one by way of the header index.
 */
#include "toolkit/csv.h"

#include <array>

namespace Corvane::Runtime {
namespace {

// Unicode white space in UTF-8, beyond the ASCII blanks: the texts are often Japanese, where
// the ideographic space U+3000 is common.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns the byte length of one leading space, or 0 when there is none, which is what ends the
// loops in trim. An ideographic space gives 3.
std::size_t spaceAtFront(std::string_view s) {
    if (s.empty()) return 0;
    if (isAsciiSpace(s.front())) return 1;
    for (std::string_view space : kWideSpaces) {
        if (s.starts_with(space)) return space.size();
    }
    return 0;
}

// Each wide space is compared with its lead byte included, so in valid UTF-8 the match cannot cut
// into another character.
std::size_t spaceAtBack(std::string_view s) {
    if (s.empty()) return 0;
    if (isAsciiSpace(s.back())) return 1;
    for (std::string_view space : kWideSpaces) {
        if (s.ends_with(space)) return space.size();
    }
    return 0;
}

// Removes one space per pass, so ASCII and wide spaces may be mixed. The result is a view into the
// caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (std::size_t n = spaceAtFront(s))
        s.remove_prefix(n);
    while (std::size_t n = spaceAtBack(s))
        s.remove_suffix(n);
    return s;
}

// Encodes one UTF-16 unit as one to three UTF-8 bytes. U+3001 takes the last branch and gives E3
// 80 81. The result is never empty, even for U+0000, and split relies on that.
std::string utf8Of(char16_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) {
        throw std::invalid_argument("Csv: the separator cannot be half a surrogate pair");
    }
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Replaces backslash + n from left to right. In p\\nq the first backslash is followed by another
// and is copied; the second one forms the line break. A backslash at the very end has no partner
// and stays.
std::string withLineBreaks(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

}  // namespace

Csv::Csv(std::string_view text, char16_t separetor, bool headerEnable)
    : separetor_(separetor), separatorText_(utf8Of(separetor)), headerEnable_(headerEnable) {
    // Parsing empty text would still yield one empty line, and with a header enabled that would
    // become a header of one empty cell.
    if (!text.empty()) parse(text);
}

void Csv::parse(std::string_view text) {
    const std::string_view trimmed = trim(text);
    // Starts with one line so that lines.back() is valid for the first character.
    std::vector<std::string> lines(1);
    for (char c : trimmed) {
        // Dropped wherever it stands, not just before a line feed: a lone carriage return joins
        // its neighbours.
        if (c == '\r') continue;
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    // The line feed appended after the text ends the last line, leaving an empty one.
    lines.emplace_back();
    parse(lines);
}

void Csv::parse(std::vector<std::string>& lines) {
    if (lines.empty()) return;
    if (headerEnable_) {
        // The header is split as it stands, so backslash + n in a column name is kept as two
        // characters.
        headers_ = split(lines.front());
        // A new header replaces the old one whole: no column of an earlier header survives.
        headerIndex_.clear();
        for (std::size_t i = 0; i < headers_->size(); ++i) {
            headerIndex_[(*headers_)[i]] = static_cast<int>(i);  // a repeated name keeps its last
        }
        // Changes the caller's list; the loop below then sees data rows only.
        lines.erase(lines.begin());
    }
    for (const std::string& line : lines)
        parseText(line);
}

void Csv::parseText(std::string_view line) {
    // Comes before the header checks, so a blank line is accepted even when no header exists yet.
    // A line holding only commas is not blank.
    if (trim(line).empty()) return;
    // Line breaks are restored before splitting, so the row quoted in a CsvArgumentError shows
    // them too.
    std::string text = withLineBreaks(line);
    std::vector<std::string> cells = split(text);
    if (headerEnable_) {
        if (!headers_) throw std::logic_error("Csv::parseText: no header has been parsed");
        if (cells.size() != headers_->size()) {
            throw CsvArgumentError("Elements length missmatch.", "text = \"" + text + "\"");
        }
    }
    words_.push_back(std::move(cells));
}

// Gives one cell more than there are separators: "a,,b," becomes "a", "", "b", "". An empty line
// gives one empty cell.
std::vector<std::string> Csv::split(std::string_view line) const {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separatorText_, start);
        if (at == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, at - start));
        // Steps over the whole separator, which may be up to three bytes. Since separatorText_ is
        // never empty, the search moves on each time.
        start = at + separatorText_.size();
    }
}

// The returned reference points to the cell stored in this object, so it must not outlive it.
const std::string& Csv::get(int row, int column) const {
    if (row < 0 || row >= Count()) {
        throw std::out_of_range("Csv::get: row " + std::to_string(row) + " of " +
                                std::to_string(Count()) + " rows");
    }
    const std::vector<std::string>& cells = words_[static_cast<std::size_t>(row)];
    // Checked against this row's own length, because rows may differ in length without a header.
    // Negative values are caught before the cast to an unsigned type.
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) {
        throw std::out_of_range("Csv::get: column " + std::to_string(column) + " of " +
                                std::to_string(cells.size()) + " cells in row " +
                                std::to_string(row));
    }
    return cells[static_cast<std::size_t>(column)];
}

// Without a parsed header the index is empty and every name is refused. For a repeated name, the
// last column is read.
const std::string& Csv::get(int row, std::string_view column) const {
    const auto found = headerIndex_.find(std::string(column));
    if (found == headerIndex_.end()) {
        throw std::out_of_range("Csv::get: no column named \"" + std::string(column) + "\"");
    }
    return get(row, found->second);
}

bool Csv::HasColumn(std::string_view column) const {
    return headerIndex_.contains(std::string(column));
}

}  // namespace Corvane::Runtime
