#pragma once

#include <filesystem>
#include <optional>

#include "tarvolo/map/csv_reader.hpp"
#include "tarvolo/map/map_text.hpp"

namespace tarvolo {

// A chants map file, read row by row past its header row. Only a regular
// file is read. Its separator is taken from the header row: a header with no
// comma and a semicolon (as a spreadsheet with a European list separator
// saves it), or else a tab, makes that character the separator of the whole
// file; otherwise it is the comma. Throws system::io_failure when the map
// cannot be opened or read, malformed_data when it is empty.
class map_reader {
  public:
    explicit map_reader(const std::filesystem::path& map);
    map_reader(const map_reader&) = delete;
    map_reader& operator=(const map_reader&) = delete;

    // The next row after the header, or nothing at the end of the map.
    std::optional<csv_row> next_row() { return reader_.next_row(); }
    char separator() const { return reader_.separator(); }
    // Whether the first row, which is skipped whatever it holds, names the
    // columns (see names_the_columns).
    bool header_names_the_columns() const { return header_named_; }

  private:
    map_text text_;
    csv_reader reader_;
    bool header_named_ = false;
};

// The separator that a header row, read with commas, shows.
char separator_of_header(const csv_row& header);

// Whether a row's first three fields are "Team ID", "BIN ID" and "AFS FILE",
// blanks around them and letter case aside; later fields do not count.
bool names_the_columns(const csv_row& row);

}  // namespace tarvolo
