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
    const archive_field archive = archive_index_of_row(row);
    const std::unique_ptr<row_writer> writer = destination.open_row();
    const map_entry checked = entry_of_row(row, archive);
    writer->write(checked);
    writer->finish();
}

// A line of nothing but blanks, or the Ctrl-Z that old editors put last.
bool is_blank(const csv_row& row) {
    for (const std::string& field : row.fields) {
        if (field.find_first_not_of(" \t\x1a") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// How many rows stand after the one read last, up to the last one that is
// not blank; a row that cannot be read ends the count.
std::size_t count_rows_left(map_reader& rows) {
    std::size_t read = 0;
    std::size_t up_to_last_filled = 0;
    try {
        while (const std::optional<csv_row> row = rows.next_row()) {
            ++read;
            up_to_last_filled = is_blank(*row) ? up_to_last_filled : read;
        }
    } catch (const std::exception&) {
        // Counting stops where reading does.
    }
    return up_to_last_filled;
}

rows_result failed(rows_end end, std::size_t applied, const system::io_failure& e) {
    rows_result result{end, applied};
    result.failure = e;
    return result;
}

rows_result stopped(const malformed_data& at, std::size_t applied, map_reader& rows) {
    rows_result result{rows_end::malformed, applied, at};
    result.separator = rows.separator();
    result.rows_left = count_rows_left(rows);
    return result;
}

}  // namespace

std::optional<rows_result> open_map(const std::filesystem::path& map,
                                    std::optional<map_reader>& rows) {
    try {
        rows.emplace(map);
    } catch (const system::io_failure& e) {
        return failed(rows_end::map_unreadable, 0, e);
    } catch (const malformed_data& e) {
        return rows_result{rows_end::malformed, 0, e};
    }
    return std::nullopt;
}

rows_result apply_rows(const std::filesystem::path& map, entry_destination& destination) {
    std::optional<map_reader> rows;
    if (std::optional<rows_result> ended = open_map(map, rows)) {
        return *ended;
    }
    return apply_rows(*rows, destination);
}

rows_result apply_rows(map_reader& rows, entry_destination& destination) {
    std::size_t applied = 0;
    for (;;) {
        std::optional<csv_row> row;
        try {
            row = rows.next_row();
        } catch (const system::io_failure& e) {
            return failed(rows_end::map_unreadable, applied, e);
        } catch (const malformed_data& e) {
            return stopped(e, applied, rows);
        }
        if (!row) {
            return {rows_end::all_applied, applied};
        }
        if (is_blank(*row)) {
            const malformed_data blank(row->line, malformed_data::problem::blank_line);
            const rows_result after = stopped(blank, applied, rows);
            return after.rows_left == 0 ? rows_result{rows_end::all_applied, applied} : after;
        }
        try {
            apply_row(*row, destination);
        } catch (const table_too_short&) {
            return {rows_end::table_missing, applied};
        } catch (const system::io_failure& e) {
            return failed(rows_end::destination_failed, applied, e);
        } catch (const malformed_data& e) {
            return stopped(e, applied, rows);
        }
        ++applied;
    }
}

}  // namespace tarvolo
