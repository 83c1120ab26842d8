#pragma once

#include <filesystem>
#include <optional>

#include "tarvolo/map/csv_reader.hpp"
#include "tarvolo/map/map_rows.hpp"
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

    // How the first row, which is skipped whatever it holds, names the
    // columns (see columns_named_by): not at all, or where they are.
    const std::optional<map_columns>& named_columns() const { return named_; }
    // Where each row's values are read: the first three fields, unless the
    // header names the three columns elsewhere.
    map_columns columns() const { return named_.value_or(map_columns{}); }

  private:
    map_text text_;
    csv_reader reader_;
    std::optional<map_columns> named_;
};

// The separator that a header row, read with commas, shows.
char separator_of_header(const csv_row& header);

// Where a header row names "Team ID", "BIN ID" and "AFS FILE", blanks around
// them and letter case aside: as its first three fields (later fields do not
// count), or else each once, anywhere. Nothing when it does not.
std::optional<map_columns> columns_named_by(const csv_row& header);

}  // namespace tarvolo
