#include "tarvolo/app/map_import.hpp"

#include <algorithm>
#include <optional>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

namespace {

struct table_read {
    table::chant_table table;
    table::table_location location;
    std::optional<table::unlikely_table> unlikely;
};

table_read read_table_of(const std::filesystem::path& path) {
    table::executable exe = table::executable::open(path, table::executable::access::read);
    table_read read{exe.read_table(), exe.location(), std::nullopt};
    read.unlikely = exe.doubt_about(read.table);
    exe.close();
    return read;
}

// What the header and the executable say, beside what the rows said.
void note_findings(map_findings& found, const map::map_reader& rows, const table_read& read) {
    found.header_unnamed = !rows.named_columns();
    if (rows.named_columns() && !rows.named_columns()->in_order()) {
        found.columns_moved = rows.named_columns();
    }
    found.unlikely = read.unlikely;
}

// How a plan read to its end leaves the operation: stopped by a row, unable
// to write into a file too short for its table, or ready.
void end_as_planned(checked_import& checked, const table::table_location& location) {
    if (!checked.plan.changes().empty() && !location.holds_whole_table()) {
        checked.ended.what = result::table_missing;
    } else if (checked.plan.stop) {
        checked.ended.what = result::import_stopped;
        checked.ended.stop = checked.plan.stop;
    }
}

// The map is opened first, then the executable, once, for its table; then
// the rows are read into a plan over it. `at` follows the file at hand, for
// the failure that may come.
checked_import read_plan(const std::filesystem::path& exe, const map::map_source& map,
                         operation done, file_role& at) {
    const bool preview = done == operation::preview;
    checked_import checked{{done, preview ? result::preview_complete : result::map_imported, exe},
                           {}};
    at = file_role::map;
    map::map_reader rows(map);
    at = file_role::executable;
    const table_read read = read_table_of(exe);
    at = file_role::map;
    checked.plan = plan_rows(rows, read.table);
    note_findings(checked.plan.findings, rows, read);
    end_as_planned(checked, read.location);
    return checked;
}

checked_import check(const std::filesystem::path& exe, const map::map_source& map, operation done) {
    file_role at = file_role::map;
    try {
        return read_plan(exe, map, done, at);
    } catch (const system::io_failure& e) {
        return {outcome{done, result::map_imported, exe}.fail(at, e), {}};
    }
}

// The plan's changes in the order of the map's rows: where writing fails
// part-way, the rows above stay written, as the map reads.
std::vector<entry_change> in_row_order(const import_plan& plan) {
    std::vector<entry_change> changes = plan.changes();
    std::stable_sort(changes.begin(), changes.end(), [&plan](const auto& a, const auto& b) {
        return plan.line_of[static_cast<std::size_t>(a.team.value())] <
               plan.line_of[static_cast<std::size_t>(b.team.value())];
    });
    return changes;
}

// Each entry that the plan changes and the file does not hold already, in
// the rows' order; entries of teams that follow one another there go out in
// one write. The changes written, in Team ID order.
std::vector<entry_change> write_changes(table::executable& exe, const import_plan& plan) {
    const table::chant_table found = exe.read_table();
    std::vector<entry_change> changes = in_row_order(plan);
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [&found](const entry_change& change) {
                                     return found[static_cast<std::size_t>(change.team.value())] ==
                                            change.after;
                                 }),
                  changes.end());
    for (entry_change& change : changes) {
        change.before = found[static_cast<std::size_t>(change.team.value())];
    }
    for (std::size_t run = 0; run < changes.size();) {
        std::vector<table::chant_entry> entries{changes[run].after};
        std::size_t next = run + 1;
        while (next < changes.size() &&
               changes[next].team.value() == changes[next - 1].team.value() + 1) {
            entries.push_back(changes[next++].after);
        }
        exe.write_entries(changes[run].team, entries);
        run = next;
    }
    std::sort(changes.begin(), changes.end(), [](const entry_change& a, const entry_change& b) {
        return a.team.value() < b.team.value();
    });
    return changes;
}

// Copies, entries, flush, into `ended`. Nothing is copied where nothing
// changes. The executable is opened for update, held against another
// writer, before the copies, so that a game that holds it ends the import
// before an older backup is replaced.
void write_plan(const std::filesystem::path& path, bool backup, const import_plan& plan,
                const copy_places& places, outcome& ended, file_role& at) {
    if (plan.changes().empty()) {
        ended.backup_skipped = backup;
        return;
    }
    at = file_role::executable;
    table::executable exe = table::executable::open(path, table::executable::access::update);
    if (!exe.location().holds_whole_table()) {
        ended.what = result::table_missing;  // cut short since the check
        ended.stop.reset();
        return;
    }
    at = file_role::backup;
    const kept_copies kept = keep_copies(exe.file(), backup, places);
    ended.backup = kept.backup;
    ended.original = kept.untouched;
    at = file_role::executable;
    ended.changes = write_changes(exe, plan);
    ended.entries_changed = ended.changes.size();
    exe.flush();
    exe.close();
}

bool ends_before_writing(const outcome& checked) {
    return !checked.succeeded() && checked.what != result::import_stopped;
}

}  // namespace

checked_import check_import(const std::filesystem::path& exe, const map::map_source& map) {
    return check(exe, map, operation::import_map);
}

checked_import preview_import(const std::filesystem::path& exe, const map::map_source& map) {
    return check(exe, map, operation::preview);
}

bool holds_surprises(const checked_import& checked) {
    const map_findings& found = checked.plan.findings;
    return found.header_unnamed || found.columns_moved || !found.inexact_labels.empty() ||
           found.unlikely || checked.plan.stop;
}

outcome import_map_file(const std::filesystem::path& exe, bool backup, const map::map_source& map,
                        const import_consent& go_ahead, const copy_places& places) {
    outcome ended{operation::import_map, result::map_imported, exe};
    file_role at = file_role::map;
    try {
        const checked_import checked = read_plan(exe, map, operation::import_map, at);
        if (ends_before_writing(checked.ended)) {
            return checked.ended;
        }
        if (holds_surprises(checked) && !go_ahead(checked)) {
            return {operation::import_map, result::import_declined, exe};
        }
        ended = checked.ended;
        write_plan(exe, backup, checked.plan, places, ended, at);
    } catch (const system::io_failure& e) {
        ended.fail(at, e);
    }
    return ended;
}

outcome import_map(const std::filesystem::path& filename, bool backup_check,
                   user_dialogs& dialogs) {
    outcome ended{operation::import_map, result::no_executable_selected, filename};
    if (!filename.empty()) {
        const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
        // A cancel ends the import before anything is done: no backup.
        ended = map.empty() ? outcome{operation::import_map, result::cancelled, filename}
                            : import_map_file(filename, backup_check, map,
                                              [&dialogs](const checked_import& checked) {
                                                  return dialogs.ask(question_for(checked));
                                              });
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo::app
