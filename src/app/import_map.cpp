#include "tarvolo/app/import_map.hpp"

#include "tarvolo/app/backup.hpp"
#include "tarvolo/app/executable_destination.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/app/rows_outcome.hpp"
#include "tarvolo/system/full_path.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

namespace {

outcome ended_as(const std::filesystem::path& exe, result what) {
    return {operation::import_map, what, exe};
}

outcome ended_by(const std::filesystem::path& exe, result what, const system::io_failure& e) {
    outcome ended = ended_as(exe, what);
    ended.failure = system::at_full_path(e);
    return ended;
}

// The check's outcome ends the import before anything is written when
// importing could not even start: a map that cannot be read, an executable
// that cannot be written, one too short for its table.
bool ends_before_writing(const outcome& checked) {
    return checked.what == result::map_reading_failed ||
           checked.what == result::executable_write_failed || checked.what == result::table_missing;
}

// Backup, rows in file order, flush: the import as the rows say.
outcome write_rows(const std::filesystem::path& exe, bool backup,
                   const std::filesystem::path& map) {
    std::filesystem::path backup_made;
    if (backup) {
        try {
            backup_made = system::full_path(make_backup(exe));
        } catch (const system::io_failure& e) {
            return ended_by(exe, result::map_reading_failed, e);
        } catch (const backup_is_the_executable&) {
            return ended_as(exe, result::backup_is_executable);
        }
    }
    executable_destination destination(exe);
    outcome ended = outcome_of_rows(operation::import_map, exe, apply_rows(map, destination));
    if (ended.succeeded()) {
        try {
            destination.flush_written();
            ended.entries_changed = destination.log().changes().size();
        } catch (const system::io_failure& e) {
            ended = ended_by(exe, result::executable_write_failed, e);
        }
    }
    ended.written = backup_made;
    return ended;
}

}  // namespace

outcome import_map_file(const std::filesystem::path& exe, bool backup,
                        const std::filesystem::path& map, const import_consent& go_ahead) {
    const import_preview checked = check_import(exe, map);
    if (ends_before_writing(checked.ended)) {
        return checked.ended;
    }
    if (holds_surprises(checked) && !go_ahead(checked)) {
        return ended_as(exe, result::import_declined);
    }
    return write_rows(exe, backup, map);
}

outcome import_map(const std::filesystem::path& filename, bool backup_check,
                   user_dialogs& dialogs) {
    outcome ended = ended_as(filename, result::no_executable_selected);
    if (!filename.empty()) {
        const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
        // A cancel ends the import before anything is done: no backup.
        ended = map.empty() ? ended_as(filename, result::cancelled)
                            : import_map_file(filename, backup_check, map,
                                              [&dialogs](const import_preview& checked) {
                                                  return dialogs.ask(question_for(checked));
                                              });
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
