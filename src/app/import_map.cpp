#include "tarvolo/app/import_map.hpp"

#include "tarvolo/app/backup.hpp"
#include "tarvolo/app/executable_destination.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

outcome import_rows(const std::filesystem::path& exe, bool backup,
                    const std::filesystem::path& map) {
    if (backup) {
        try {
            make_backup(exe);
        } catch (const system::io_failure& e) {
            return {result::map_reading_failed, {}, e};
        }
    }
    executable_destination destination(exe);
    const rows_result applied = apply_rows(map, destination);
    switch (applied.end) {
        case rows_end::all_applied:
            try {
                destination.flush_written();
            } catch (const system::io_failure& e) {
                return {result::executable_write_failed, {}, e};
            }
            return {result::map_imported, {}};
        case rows_end::map_unreadable:
            return {result::map_reading_failed, {}, applied.failure};
        case rows_end::destination_failed:
            return {result::executable_write_failed, {}, applied.failure};
        case rows_end::table_missing:
            return {result::executable_too_short};
        case rows_end::malformed:
            break;
    }
    return {result::malformed_map, applied.diagnostic};
}

outcome import_map(const std::filesystem::path& filename, bool backup_check,
                   user_dialogs& dialogs) {
    outcome ended{result::no_executable_selected, {}};
    if (!filename.empty()) {
        const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
        ended = import_rows(filename, backup_check, map);
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
