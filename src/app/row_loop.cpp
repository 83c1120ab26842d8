#include "tarvolo/app/row_loop.hpp"

#include <optional>

#include "tarvolo/map/malformed_data.hpp"
#include "tarvolo/map/map_reader.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/table_too_short.hpp"

namespace tarvolo {

namespace {

// One row, in the import's order of steps: the archive label is turned into
// its index before the executable is opened, and Team ID and BIN ID are read
// after it is open and its table found. When a row has more than one fault,
// that order decides which one ends the import: a row of fewer than three
// fields is malformed even when the executable cannot be opened, and a bad
// number is never reached when it cannot. Everything is checked before the
// entry is written, so nothing of a failing row is.
void apply_row(const csv_row& row, entry_destination& destination) {
    const std::uint16_t archive_index = archive_index_of_row(row);
    const std::unique_ptr<row_writer> writer = destination.open_row();
    const map_entry checked = entry_of_row(row, archive_index);
    writer->write(checked);
    writer->finish();
}

}  // namespace

rows_result apply_rows(const std::filesystem::path& map, entry_destination& destination) {
    try {
        std::optional<map_reader> rows;
        try {
            rows.emplace(map);
        } catch (const system::io_failure& e) {
            return {rows_end::map_unreadable, {}, e};
        }
        for (;;) {
            std::optional<csv_row> row;
            try {
                row = rows->next_row();
            } catch (const system::io_failure& e) {
                return {rows_end::map_unreadable, {}, e};
            }
            if (!row) {
                return {rows_end::all_applied, {}};
            }
            try {
                apply_row(*row, destination);
            } catch (const table_too_short&) {
                return {rows_end::table_missing};
            } catch (const system::io_failure& e) {
                return {rows_end::destination_failed, {}, e};
            }
        }
    } catch (const malformed_data& e) {
        return {rows_end::malformed, e.what()};
    }
}

}  // namespace tarvolo
