#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tarvolo {

struct csv_row {
    std::vector<std::string> fields;
    std::size_t line = 0;  // the line the row starts on, from 1
};

// Reads CSV rows the way the common default dialect does: fields separated by
// commas; a field may be quoted, and then holds commas, line breaks and
// doubled quotes; blanks around a field belong to it; CR LF, LF or a lone CR
// ends a row; a blank line is a row with no fields; the end of input inside
// an open quoted field ends that field and its row.
class csv_reader {
  public:
    explicit csv_reader(std::istream& in) : in_(in) {}

    // The next row, or nothing at the end of input. Throws io_failure when
    // the stream cannot be read.
    std::optional<csv_row> next_row();

  private:
    static constexpr int end_of_input = -1;

    int get();
    int peek();
    bool fill();
    void finish_line_end(int c);
    void count_break_inside_quotes(int c);

    std::istream& in_;
    std::array<char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t line_ = 1;
};

}  // namespace tarvolo
