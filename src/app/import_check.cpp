#include "tarvolo/app/import_check.hpp"

#include <optional>

#include "tarvolo/map/map_reader.hpp"
#include "tarvolo/system/full_path.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo {

namespace {

struct table_read {
    chant_table table;
    table_location location;
    std::optional<unlikely_table> unlikely;
};

table_read read_table_of(const std::filesystem::path& path) {
    executable exe = executable::open(path, executable::access::read);
    table_read read{exe.read_table(), exe.location(), std::nullopt};
    read.unlikely = exe.doubt_about(read.table);
    exe.close();
    return read;
}

// What the header and the executable say, beside what the rows said.
void note_findings(map_findings& found, const map_reader& rows, const table_read& read) {
    found.header_unnamed = !rows.named_columns();
    if (rows.named_columns() && !rows.named_columns()->in_order()) {
        found.columns_moved = rows.named_columns();
    }
    found.unlikely = read.unlikely;
}

// How a plan read to its end leaves the operation: stopped by a row, unable
// to write into a file too short for its table, or ready.
void end_as_planned(checked_import& checked, const table_location& location) {
    if (!checked.plan.changes().empty() && !location.holds_whole_table()) {
        checked.ended.what = result::table_missing;
    } else if (checked.plan.stop) {
        checked.ended.what = result::import_stopped;
        checked.ended.stop = checked.plan.stop;
    }
}

// The map is opened first, then the executable, once, for its table; then
// the rows are read into a plan over it.
checked_import read_ahead(const std::filesystem::path& exe, const std::filesystem::path& map,
                          operation done) {
    const bool preview = done == operation::preview;
    checked_import checked{{done, preview ? result::preview_complete : result::map_imported, exe},
                           {}};
    result failed_as = result::map_reading_failed;
    try {
        map_reader rows(map);
        failed_as = preview ? result::executable_unreadable : result::executable_write_failed;
        const table_read read = read_table_of(exe);
        failed_as = result::map_reading_failed;
        checked.plan = plan_rows(rows, read.table);
        note_findings(checked.plan.findings, rows, read);
        end_as_planned(checked, read.location);
    } catch (const system::io_failure& e) {
        checked.ended.what = failed_as;
        checked.ended.failure = system::at_full_path(e);
    } catch (const malformed_data& e) {
        // A map with no header row: nothing is read from it.
        checked.ended.what = result::import_stopped;
        checked.ended.stop = import_stop{e, ',', 0, 0};
        checked.plan.stop = checked.ended.stop;
    }
    return checked;
}

}  // namespace

checked_import check_import(const std::filesystem::path& exe, const std::filesystem::path& map) {
    return read_ahead(exe, map, operation::import_map);
}

checked_import preview_import(const std::filesystem::path& exe, const std::filesystem::path& map) {
    return read_ahead(exe, map, operation::preview);
}

bool holds_surprises(const checked_import& checked) {
    const map_findings& found = checked.plan.findings;
    return found.header_unnamed || found.columns_moved || !found.inexact_labels.empty() ||
           found.unlikely || checked.plan.stop;
}

}  // namespace tarvolo
