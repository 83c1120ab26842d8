#pragma once

// Comma-separated values, read and written: the chants map's file format.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolo::map {

// Where a reader takes its bytes from, a block at a time.
class byte_source {
  public:
    virtual ~byte_source() = default;
    // Up to `count` bytes into `into`; 0 only at the end. A failure to read
    // throws (system::io_failure for a file).
    virtual std::size_t read(char* into, std::size_t count) = 0;
};

// Bytes held in memory, which the source does not own.
class string_source final : public byte_source {
  public:
    explicit string_source(std::string_view text) : text_(text) {}

    std::size_t read(char* into, std::size_t count) override {
        const std::size_t taken = std::min(count, text_.size());
        std::memcpy(into, text_.data(), taken);
        text_.remove_prefix(taken);
        return taken;
    }

  private:
    std::string_view text_;
};

struct csv_row {
    std::vector<std::string> fields;
    std::size_t line = 0;  // the line the row starts on, from 1
    // Longer than csv_reader::longest_row: its fields are not read, and
    // nothing after it is.
    bool too_long = false;
};

// Reads CSV rows the way the common default dialect does: fields separated by
// commas (or another separator); a field may be quoted, and then holds
// separators, line breaks and doubled quotes; blanks around a field belong to
// it; CR LF, LF or a lone CR ends a row; a blank line is a row with no
// fields; the end of input inside an open quoted field ends that field and
// its row.
//
// A row holds at most `longest_row` bytes, its line end and quotes counted:
// a real chants map row is some 25, so a longer one is no map at all, and
// reading stops there rather than hold it. Memory stays bounded whatever the
// input is.
class csv_reader {
  public:
    static constexpr std::size_t longest_row = 4096;

    explicit csv_reader(byte_source& in, char separator = ',');

    // The separator of the rows still to be read.
    void use_separator(char separator);
    char separator() const { return separator_; }

    // The next row, or nothing at the end of input. A failure of the source
    // reaches the caller as it was thrown. A row longer than `longest_row`
    // comes back marked too_long, and the reading ends there.
    std::optional<csv_row> next_row();

  private:
    static constexpr int end_of_input = -1;

    std::optional<csv_row> read_row();
    int get();
    int peek();
    void count_row_bytes(std::size_t count);
    void take_run(std::string& field, char stop_at);
    bool fill();
    void finish_line_end(int c);
    void count_break_inside_quotes(int c);

    byte_source& in_;
    char separator_;
    // Filled by each read before it is looked at: no need to clear it first.
    static constexpr std::size_t buffer_size = 1 << 16;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t line_ = 1;
    std::size_t row_bytes_ = 0;
    std::size_t row_line_ = 1;
    bool too_long_ = false;
};

// One CSV row ended by CR LF. A field is quoted only when it holds a comma, a
// double quote or a line break; a double quote inside it is doubled.
std::string csv_line(std::initializer_list<std::string_view> fields);

}  // namespace tarvolo::map
