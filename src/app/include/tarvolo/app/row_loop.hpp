#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tarvolo/map/malformed_data.hpp"
#include "tarvolo/map/map_reader.hpp"
#include "tarvolo/map/map_rows.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

// Takes the entries of one row: the open executable for an import, a table
// in memory for the preview. Closing it (destroying it) ends the row.
class row_writer {
  public:
    virtual ~row_writer() = default;
    // Throws table_too_short when the table lies past the end, io_failure
    // for other failures; nothing of the entry is written then.
    virtual void write(const map_entry& checked) = 0;
    // Ends the row, reporting a failure to close as io_failure.
    virtual void finish() = 0;
};

// Where the rows of a chants map go.
class entry_destination {
  public:
    virtual ~entry_destination() = default;
    // Made ready for one row. Throws io_failure.
    virtual std::unique_ptr<row_writer> open_row() = 0;
};

// How applying the rows ended.
enum class rows_end { all_applied, map_unreadable, destination_failed, table_missing, malformed };

struct rows_result {
    rows_end end;
    std::size_t rows_applied = 0;
    // For malformed: the row that stopped the import, and how many rows
    // stand after it (blank lines at the end not counted).
    std::optional<malformed_data> stop = {};
    std::size_t rows_left = 0;
    char separator = ',';
    // For the input/output failures.
    std::optional<system::io_failure> failure = {};
};

// Applies the rows of the chants map at `map`, past its header, in file
// order, until the first row that cannot be used; the rows before it stay
// applied and nothing of that row is. Lines of nothing but blanks (or a
// final Ctrl-Z) after the last row end the map; a blank line before further
// rows stops the import there.
rows_result apply_rows(const std::filesystem::path& map, entry_destination& destination);

// The same, in two steps: the map opened and its header read into `rows`
// (or how applying it ended when it cannot be), then its rows applied.
std::optional<rows_result> open_map(const std::filesystem::path& map,
                                    std::optional<map_reader>& rows);
rows_result apply_rows(map_reader& rows, entry_destination& destination);

}  // namespace tarvolo
