#include "tarvolo/app/import_map.hpp"

#include "tarvolo/app/backup.hpp"
#include "tarvolo/app/executable_destination.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

namespace {

outcome ended_as(const std::filesystem::path& exe, result what) {
    return {operation::import_map, what, exe};
}

outcome ended_by(const std::filesystem::path& exe, result what, const system::io_failure& e) {
    outcome ended = ended_as(exe, what);
    ended.failure = e;
    return ended;
}

}  // namespace

outcome import_map_file(const std::filesystem::path& exe, bool backup,
                        const std::filesystem::path& map) {
    std::filesystem::path backup_made;
    if (backup) {
        try {
            backup_made = std::filesystem::absolute(make_backup(exe));
        } catch (const system::io_failure& e) {
            return ended_by(exe, result::map_reading_failed, e);
        }
    }
    executable_destination destination(exe);
    const rows_result applied = apply_rows(map, destination);
    switch (applied.end) {
        case rows_end::all_applied:
            try {
                destination.flush_written();
            } catch (const system::io_failure& e) {
                return ended_by(exe, result::executable_write_failed, e);
            }
            break;
        case rows_end::map_unreadable:
            return ended_by(exe, result::map_reading_failed, *applied.failure);
        case rows_end::destination_failed:
            return ended_by(exe, result::executable_write_failed, *applied.failure);
        case rows_end::table_missing:
            return ended_as(exe, result::table_missing);
        case rows_end::malformed: {
            outcome ended = ended_as(exe, result::import_stopped);
            ended.stop = import_stop{*applied.stop, applied.separator, applied.rows_applied,
                                     applied.rows_left};
            return ended;
        }
    }
    outcome ended = ended_as(exe, result::map_imported);
    ended.written = backup_made;
    ended.entries_changed = destination.entries_changed();
    return ended;
}

outcome import_map(const std::filesystem::path& filename, bool backup_check,
                   user_dialogs& dialogs) {
    outcome ended = ended_as(filename, result::no_executable_selected);
    if (!filename.empty()) {
        const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
        // A cancel ends the import before anything is done: no backup.
        ended = map.empty() ? ended_as(filename, result::cancelled)
                            : import_map_file(filename, backup_check, map);
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
