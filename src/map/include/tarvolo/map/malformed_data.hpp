#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace tarvolo::map {

// A chants map value that cannot be used, at a line of the map: what is
// wrong, and where a field is at fault, which field and its text.
class malformed_data {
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
                   std::string text = {})
        : line_(line),
          wrong_(wrong),
          limit_(limit),
          field_(std::move(field)),
          text_(std::move(text)) {}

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

}  // namespace tarvolo::map
