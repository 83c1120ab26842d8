#pragma once

// The chants map as the import reads it: any such file, row by row, into
// the entries its rows give, up to the first row that cannot be used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tarvolo/map/csv.hpp"
#include "tarvolo/map/malformed_data.hpp"
#include "tarvolo/map/map_text.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo::map {

// Where a row stopped the reading of a map, and what it left: the rows read
// before it, and how many stand after it (blank lines at the end aside).
struct row_stop {
    malformed_data row;
    char separator;
    std::size_t rows_applied;
    std::size_t rows_left;
};

// The text without the spaces and tabs around it.
std::string_view without_blanks(std::string_view text);

// A whole decimal integer with an optional sign, with spaces and tabs allowed
// before and after it. Nothing for anything else, or for a number beyond
// 64 bits.
std::optional<long long> parse_whole_number(std::string_view text);

// The fields of a row that hold Team ID, BIN ID and AFS FILE, from 0: the
// first three, or where the header row names them.
struct map_columns {
    std::size_t team = 0;
    std::size_t bin_id = 1;
    std::size_t label = 2;

    bool in_order() const { return team == 0 && bin_id == 1 && label == 2; }
    // How many fields a row needs to hold all three.
    std::size_t needed() const;
};

// The archive index of a row's label: exactly one of the four labels, or
// else index 0. An empty label is told apart: it is what the export writes
// for an index that has no label.
struct archive_field {
    std::uint16_t index;
    bool exact;
    bool empty;
};

// A chants map row checked into its values.
struct map_entry {
    table::team_id team;
    std::uint16_t bin_id;
    archive_field archive;
    std::size_t line;
};

// Reads a row by its columns; other fields are ignored. A row with too few
// fields, then a Team ID outside 0-220 or not a number, then such a BIN ID
// outside 0-65535, is malformed data, naming the row's line.
std::variant<map_entry, malformed_data> entry_of_row(const csv_row& row,
                                                     const map_columns& columns = {});

// The separator that a header row, read with commas, shows.
char separator_of_header(const csv_row& header);

// Where a header row names "Team ID", "BIN ID" and "AFS FILE", blanks around
// them and letter case aside: as its first three fields (later fields do not
// count), or else each once, anywhere. Nothing when it does not.
std::optional<map_columns> columns_named_by(const csv_row& header);

// What the next row of a map gave: an entry, the row that stops the map, or
// neither at its end.
struct map_step {
    std::optional<map_entry> entry;
    std::optional<row_stop> stop;
};

// Where a chants map is read: a regular file, or a stream read once in
// order (standard input, a command line's "-", or any file that is not a
// folder: a pipe, a FIFO, /dev/stdin), from its first byte.
class map_source {
  public:
    map_source(std::filesystem::path file) : path_(std::move(file)) {}
    map_source(const char* file) : path_(file) {}
    map_source(const std::string& file) : path_(file) {}
    static map_source standard_input() { return stream({}); }
    static map_source stream(std::filesystem::path file) {
        map_source input(std::move(file));
        input.stream_ = true;
        return input;
    }

    bool is_stream() const { return stream_; }
    bool is_standard_input() const { return stream_ && path_.empty(); }
    // The file; empty for standard input, as a failure to read it names it.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    bool stream_ = false;
};

// A chants map, read row by row past its header row. Only a regular file
// (or a stream) is read. Its separator is taken from the header row:
// a header with no comma and a semicolon (as a spreadsheet with a European
// list separator saves it), or else a tab, makes that character the
// separator of the whole file; otherwise it is the comma. Lines of nothing but blanks (or a final
// Ctrl-Z) after the last row end the map; a blank line before further rows
// stops it there. Throws system::io_failure when the map cannot be opened
// or read.
class map_reader {
  public:
    explicit map_reader(const map_source& map);
    map_reader(const map_reader&) = delete;
    map_reader& operator=(const map_reader&) = delete;

    // The map at `path`, or nothing where no file stands there, or no
    // regular one: a map to look at only where there is one.
    static std::unique_ptr<map_reader> open_if_any(const std::filesystem::path& path);

    // The next row's entry, or the row that stops the map (an empty map
    // stops at its first line), or the end.
    map_step next();

    // How the first row, which is skipped whatever it holds, names the
    // columns (see columns_named_by): not at all, or where they are.
    const std::optional<map_columns>& named_columns() const { return named_; }
    // Where each row's values are read: the first three fields, unless the
    // header names the three columns elsewhere.
    map_columns columns() const { return named_.value_or(map_columns{}); }

  private:
    std::optional<csv_row> next_row();
    map_step stop_at(malformed_data row);
    std::size_t count_rows_left();

    map_text text_;
    csv_reader reader_;
    std::optional<map_columns> named_;
    // An empty map, or a header row too long to read, stops at line 1.
    std::optional<malformed_data> header_stop_;
    bool stopped_ = false;
    std::size_t rows_read_ = 0;
};

}  // namespace tarvolo::map
