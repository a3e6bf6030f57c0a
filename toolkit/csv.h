#pragma once
// A small delimited-text reader: one record per line, cells split at every separator, no
// quoting and no type conversion. The two characters backslash and n in a data cell stand
// for a line break. With a header, the first line names the columns and every data row must
// have as many cells.

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::Runtime {

// A data row whose cell count differs from the header's. what() is the message, paramName()
// names the row: text = "<the row>".
class CsvArgumentError : public std::invalid_argument {
  public:
    CsvArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

  private:
    std::string paramName_;
};

class Csv {
  public:
    // Parses `text` unless it is empty. Throws CsvArgumentError for a row that does not fit
    // the header, and std::invalid_argument for a separator that is half a surrogate pair.
    Csv(std::string_view text, char16_t separetor, bool headerEnable);
    Csv(std::string_view text, char16_t separetor) : Csv(text, separetor, true) {}
    // Exactly bool, so that Csv(text, ',') picks the separator form.
    template <std::same_as<bool> Flag>
    Csv(std::string_view text, Flag headerEnable) : Csv(text, u',', headerEnable) {}

    char16_t Separetor() const { return separetor_; }
    bool HeaderEnable() const { return headerEnable_; }
    // The header cells; nothing without a header or before one was parsed.
    const std::optional<std::vector<std::string>>& Headers() const { return headers_; }
    const std::unordered_map<std::string, int>& HeaderIndex() const { return headerIndex_; }
    const std::vector<std::vector<std::string>>& Words() const { return words_; }
    int Count() const { return static_cast<int>(words_.size()); }

    // Trims the text, drops carriage returns and parses it line by line.
    void parse(std::string_view text);
    // Takes the header from the first line (removing it from `lines`) when HeaderEnable, then
    // adds every further line as a row. Rows before a failing one stay.
    void parse(std::vector<std::string>& lines);
    // Adds one row; a blank line adds nothing. With HeaderEnable, a header must have been
    // parsed first (std::logic_error otherwise).
    void parseText(std::string_view line);

    // std::out_of_range for a row or column outside the data, or a column name no header has.
    const std::string& get(int row, int column) const;
    const std::string& get(int row, std::string_view column) const;
    bool HasColumn(std::string_view column) const;

  private:
    std::vector<std::string> split(std::string_view line) const;

    char16_t separetor_;
    std::string separatorText_;  // the separator as UTF-8
    bool headerEnable_;
    std::optional<std::vector<std::string>> headers_;
    std::unordered_map<std::string, int> headerIndex_;
    std::vector<std::vector<std::string>> words_;
};

}  // namespace Corvane::Runtime
