/*
 * Imports a chants map into an executable, one row at a time. import_map optionally makes a
 * backup, opens the map through map_rows_reader, which consumes the header, and then passes each
 * row to apply_row. Each row is written and closed before the next is read, so rows applied before
 * a failure stay in the executable.
 */
#include "import_map.hpp"

#include "backup.hpp"
#include "chant_table.hpp"
#include "failures.hpp"
#include "map_rows.hpp"
#include "texts.hpp"

namespace tarvolo {

namespace {

// The executable is opened for this row alone and closed on every way out.
void apply_row(const std::filesystem::path& exe, const csv_row& row) {
    // Worked out before the file is opened, so a row rejected here never touches the executable.
    const std::uint16_t archive_index = archive_index_of_row(row);
    std::filebuf file;
    // Opening for both in and out keeps the existing contents and fails if the file is missing;
    // out alone would truncate it.
    if (!file.open(exe, std::ios::in | std::ios::out | std::ios::binary)) {
        throw io_failure("cannot open the executable for writing");
    }
    const table_location table = locate_table(file);
    const int team_id = team_id_of_row(row);
    const std::uint16_t bin_id = bin_id_of_row(row);
    write_entry(file, table, team_id, bin_id, archive_index);
    // Closing flushes what is still buffered, so a write can fail as late as here. The destructor
    // would hide that failure.
    if (!file.close()) {
        throw io_failure("cannot close the executable");
    }
}

}  // namespace

map_rows_reader::map_rows_reader(const std::filesystem::path& map)
    : file_(map, std::ios::binary), reader_(file_) {
    if (!file_) {
        throw io_failure("cannot open the chants map");
    }
    // Only the presence of a first row is checked, not what it holds.
    if (!reader_.next_row()) {
        throw_empty_map();
    }
}

void import_map(const std::filesystem::path& filename, bool backup_check, user_dialogs& dialogs) {
    if (filename.empty()) {
        dialogs.show_information(texts::select_executable_first);
        return;
    }
    const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
    // An optional lets the reader, which cannot be copied, be built inside the try and still
    // outlive it.
    std::optional<map_rows_reader> rows;
    try {
        if (backup_check) {
            make_backup(filename);
        }
        rows.emplace(map);
    } catch (const io_failure&) {
        dialogs.show_error(texts::map_reading_failed);
        return;
    }
    for (;;) {
        std::optional<csv_row> row;
        try {
            row = rows->next_row();
        } catch (const io_failure&) {
            dialogs.show_error(texts::map_reading_failed);
            return;
        }
        if (!row) {
            break;
        }
        try {
            apply_row(filename, *row);
        } catch (const table_too_short&) {
            dialogs.show_error(texts::executable_too_short);
            return;
        } catch (const io_failure&) {
            dialogs.show_error(texts::executable_write_failed);
            return;
        }
    }
    dialogs.show_information(texts::map_imported);
}

}  // namespace tarvolo
