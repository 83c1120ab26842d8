#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tarvolo {

// A chants map value that cannot be used, at a line of the map. It says
// what is wrong, and where a field is at fault, which field and its text;
// what() is a technical line in English for diagnostics, as in:
//   map line 4: BIN ID "70000" is outside 0-65535
class malformed_data : public std::runtime_error {
  public:
    enum class problem {
        empty_map,       // no header row
        row_too_long,    // `limit`: the longest row read
        blank_line,      // a line of nothing but blanks, before further rows
        too_few_fields,  // `limit`: how many fields the row has
        not_a_number,    // `field` holds `text`, not a whole decimal number
        out_of_range,    // `field` holds `text`, outside 0 to `limit`
    };

    malformed_data(std::size_t line, problem wrong, long long limit = 0, std::string field = {},
                   std::string text = {});

    std::size_t line() const { return line_; }
    problem what_is_wrong() const { return wrong_; }
    long long limit() const { return limit_; }
    const std::string& field() const { return field_; }
    // The field's text as it may stand in one line: control bytes escaped,
    // cut short when long.
    const std::string& text() const { return text_; }

  private:
    std::size_t line_;
    problem wrong_;
    long long limit_;
    std::string field_;
    std::string text_;
};

}  // namespace tarvolo
