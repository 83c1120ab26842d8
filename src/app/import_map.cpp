#include "tarvolo/app/import_map.hpp"

#include <algorithm>

#include "tarvolo/app/backup.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/system/full_path.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo {

namespace {

// Where an import that was checked goes on to write.
enum class writing { backup, executable };

// The backup's copies, by their full paths, in the outcome; false when the
// backup would be the executable itself.
bool back_up(const executable& exe, outcome& ended) {
    const std::optional<backup_copies> made = make_backup(exe.file());
    if (!made) {
        ended.what = result::backup_is_executable;
        return false;
    }
    ended.backup = system::full_path(made->backup);
    if (!made->original.empty()) {
        ended.original = system::full_path(made->original);
    }
    return true;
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
// one write. How many were written.
std::size_t write_changes(executable& exe, const import_plan& plan) {
    const chant_table found = exe.read_table();
    std::vector<entry_change> changes = in_row_order(plan);
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [&found](const entry_change& change) {
                                     return found[static_cast<std::size_t>(change.team.value())] ==
                                            change.after;
                                 }),
                  changes.end());
    for (std::size_t run = 0; run < changes.size();) {
        std::vector<chant_entry> entries{changes[run].after};
        std::size_t next = run + 1;
        while (next < changes.size() &&
               changes[next].team.value() == changes[next - 1].team.value() + 1) {
            entries.push_back(changes[next++].after);
        }
        exe.write_entries(changes[run].team, entries);
        run = next;
    }
    return changes.size();
}

// Backup, entries, flush. The executable is opened for update only where
// something changes, and before the backup, so that a game that holds it
// ends the import before an older backup is replaced.
outcome write_plan(const std::filesystem::path& path, bool backup, const checked_import& checked) {
    outcome ended = checked.ended;
    const bool changes = !checked.plan.changes().empty();
    writing step = writing::executable;
    try {
        executable exe =
            executable::open(path, changes ? executable::access::update : executable::access::read);
        if (changes && !exe.location().holds_whole_table()) {
            ended.what = result::table_missing;  // cut short since the check
            ended.stop.reset();
            return ended;
        }
        if (backup) {
            step = writing::backup;
            if (!back_up(exe, ended)) {
                return ended;
            }
            step = writing::executable;
        }
        if (changes) {
            ended.entries_changed = write_changes(exe, checked.plan);
            exe.flush();
        }
        exe.close();
    } catch (const system::io_failure& e) {
        ended.what =
            step == writing::backup ? result::backup_failed : result::executable_write_failed;
        ended.failure = system::at_full_path(e);
        ended.stop.reset();
    }
    return ended;
}

bool ends_before_writing(const outcome& checked) {
    return !checked.succeeded() && checked.what != result::import_stopped;
}

}  // namespace

outcome import_map_file(const std::filesystem::path& exe, bool backup,
                        const std::filesystem::path& map, const import_consent& go_ahead) {
    const checked_import checked = check_import(exe, map);
    if (ends_before_writing(checked.ended)) {
        return checked.ended;
    }
    if (holds_surprises(checked) && !go_ahead(checked)) {
        return {operation::import_map, result::import_declined, exe};
    }
    return write_plan(exe, backup, checked);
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

}  // namespace tarvolo
