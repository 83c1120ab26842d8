#include "tarvolo/app/map_import.hpp"

#include <algorithm>
#include <optional>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/identity_memory.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/table_journal.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

namespace {

// What the header and the executable say, beside what the rows said.
void note_findings(map_findings& found, const map::map_reader& rows,
                   const table::table_read& read) {
    found.header_unnamed = !rows.named_columns();
    if (rows.named_columns() && !rows.named_columns()->in_order()) {
        found.columns_moved = rows.named_columns();
    }
    found.unlikely = read.unlikely;
}

// How a plan read to its end leaves the check: stopped by a row, unable to
// write into a file too short for its table, or complete.
void end_as_planned(checked_import& checked, const table::table_location& location) {
    if (!checked.plan.changes().empty() && !location.holds_whole_table()) {
        checked.result.how = check_result::ended::table_missing;
    } else if (checked.plan.stop) {
        checked.result.how = check_result::ended::stopped;
        checked.result.stop = checked.plan.stop;
    }
}

// The map is opened first, then the executable, once, for its table; then
// the rows are read into a plan over it.
checked_import read_plan(const std::filesystem::path& exe, const map::map_source& map) {
    checked_import checked{{check_result::ended::complete, exe}, {}};
    map::map_reader rows = in_role(file_role::map, [&] { return map::map_reader(map); });
    const table::table_read read =
        in_role(file_role::executable, [&] { return table::read_table_of(exe); });
    checked.plan = in_role(file_role::map, [&] { return plan_rows(rows, read.table); });
    note_findings(checked.plan.findings, rows, read);
    end_as_planned(checked, read.location);
    return checked;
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

// The plan's changes, in the rows' order; entries of teams that follow one
// another there go out in one write. The changes written, in Team ID order.
std::vector<entry_change> write_changes(table::executable& exe, const import_plan& plan) {
    std::vector<entry_change> changes = in_row_order(plan);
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

// The plan over the table as it is now that the game is held: another
// writer may have changed it since the check. A table that no longer looks
// like the game's is asked about again.
std::optional<import_plan> plan_under_lock(const table::executable& exe,
                                           const checked_import& checked,
                                           const import_consent& go_ahead) {
    const table::chant_table found = exe.read_table();
    if (found == checked.plan.before) {
        return checked.plan;
    }
    checked_import again{checked.result, checked.plan.rebased_on(found)};
    again.plan.findings.unlikely = exe.doubt_about(found);
    if (again.plan.findings.unlikely && !checked.plan.findings.unlikely && !go_ahead(again)) {
        return std::nullopt;
    }
    return again.plan;
}

// Copies, entries, flush, into `result`. Nothing is copied where nothing
// changes. The executable is opened for update, held against another
// writer, before the copies, so that a game that holds it ends the import
// before an older backup is replaced; what is written is decided from the
// table read while it is held.
void write_plan(const std::filesystem::path& path, bool backup, const checked_import& checked,
                const import_consent& go_ahead, const copy_places& places,
                const std::string& source, import_result& result) {
    if (checked.plan.changes().empty()) {
        result.backup_skipped = backup;
        return;
    }
    table::executable exe = in_role(file_role::executable, [&] {
        return table::executable::open(path, table::executable::access::update);
    });
    result.unlocked = !exe.held();
    if (!exe.location().holds_whole_table()) {
        result.how = import_result::ended::table_missing;  // cut short since the check
        return;
    }
    const std::optional<import_plan> plan =
        in_role(file_role::executable, [&] { return plan_under_lock(exe, checked, go_ahead); });
    if (!plan) {
        result.how = import_result::ended::declined;
        return;
    }
    if (plan->changes().empty()) {
        result.backup_skipped = backup;  // another writer wrote this map's entries
        return;
    }
    if (backup) {
        result.backup = in_role(file_role::backup, [&] { return keep_backup(exe.file(), places); });
    }
    const table::game_identity identity =
        in_role(file_role::executable, [&] { return known_identity(exe.file(), places.journals); });
    const kept_table_entry kept = in_role(file_role::backup, [&] {
        return keep_table_of(exe.file(), identity, journal_step::import, source, places.journals);
    });
    result.journal = kept.journal;
    result.untouched_kept = kept.first;
    if (kept.first) {
        result.updated_since =
            last_written_as_another_build(exe.file().path(), identity, places.journals);
    }
    in_role(file_role::executable, [&] {
        result.changes = write_changes(exe, *plan);
        exe.flush();
        remember_identity(exe.file(), identity, places.journals);
        exe.close();
    });
}

// The import's result of a check that ends it before anything is written.
import_result ended_by(const check_result& checked) {
    using ended = import_result::ended;
    import_result result{ended::imported, checked.executable, checked.failure};
    switch (checked.how) {
        case check_result::ended::map_unreadable:
            result.how = ended::map_unreadable;
            break;
        case check_result::ended::executable_unreadable:
            result.how = ended::write_failed;
            break;
        case check_result::ended::table_missing:
            result.how = ended::table_missing;
            break;
        case check_result::ended::complete:
        case check_result::ended::stopped:
            break;
    }
    return result;
}

// What a failure of a step on a file ends an import (or its check) as.
import_result::ended import_failed_on(file_role role) {
    switch (role) {
        case file_role::map:
            return import_result::ended::map_unreadable;
        case file_role::backup:
            return import_result::ended::copy_failed;
        default:
            return import_result::ended::write_failed;
    }
}

}  // namespace

checked_import preview_import(const std::filesystem::path& exe, const map::map_source& map) {
    try {
        return read_plan(exe, map);
    } catch (const file_failure& failed) {
        const check_result::ended how = failed.role() == file_role::map
                                            ? check_result::ended::map_unreadable
                                            : check_result::ended::executable_unreadable;
        return {{how, exe, failed}, {}};
    }
}

bool holds_surprises(const checked_import& checked) {
    const map_findings& found = checked.plan.findings;
    return found.header_unnamed || found.columns_moved || !found.inexact_labels.empty() ||
           found.unlikely || checked.plan.stop;
}

import_result import_map_file(const std::filesystem::path& exe, bool backup,
                              const map::map_source& map, const import_consent& go_ahead,
                              const copy_places& places) {
    import_result result{import_result::ended::imported, exe};
    try {
        if (const auto game =
                in_role(file_role::executable, [&] { return copy_of_which_game(exe, places); })) {
            result.how = import_result::ended::not_the_game;
            result.copy_of = *game;
            return result;
        }
        const checked_import checked = read_plan(exe, map);
        if (checked.result.how != check_result::ended::complete &&
            checked.result.how != check_result::ended::stopped) {
            return ended_by(checked.result);
        }
        if (holds_surprises(checked) && !go_ahead(checked)) {
            return {import_result::ended::declined, exe};
        }
        write_plan(exe, backup, checked, go_ahead, places, system::utf8(map.path().filename()),
                   result);
        // The rows above a stop are written: the import ends at the stop.
        if (checked.plan.stop && result.how == import_result::ended::imported) {
            result.how = import_result::ended::stopped;
            result.stop = checked.plan.stop;
        }
    } catch (const file_failure& failed) {
        result.how = import_failed_on(failed.role());
        result.failure = failed;
    }
    return result;
}

import_result import_map(const std::filesystem::path& filename, bool backup_check,
                         user_dialogs& dialogs) {
    import_result result{import_result::ended::nothing_selected, filename};
    if (!filename.empty()) {
        const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
        // A cancel ends the import before anything is done: no backup.
        result = map.empty() ? import_result{import_result::ended::cancelled, filename}
                             : import_map_file(filename, backup_check, map,
                                               [&dialogs](const checked_import& checked) {
                                                   return dialogs.ask(question_for(checked));
                                               });
    }
    report(result, dialogs);
    return result;
}

}  // namespace tarvolo::app
