/*
 * Turns the way a run over the map's rows ended into the outcome that is reported. The outcome
 * starts out as a success, and the switch overwrites its result code and adds details for the
 * other endings.
 */
#include "tarvolo/app/rows_outcome.hpp"

#include "tarvolo/system/full_path.hpp"

namespace tarvolo {

outcome outcome_of_rows(operation done, const std::filesystem::path& exe,
                        const rows_result& applied) {
    // The operation picks only between the two success codes; a failed preview and a failed import
    // get the same code below.
    outcome ended{
        done, done == operation::preview ? result::preview_complete : result::map_imported, exe};
    switch (applied.end) {
        case rows_end::all_applied:
            break;
        case rows_end::map_unreadable:
            ended.what = result::map_reading_failed;
            // Dereferenced without a test, so whoever reports this ending or destination_failed
            // must have set `failure`; malformed needs `stop` in the same way.
            ended.failure = system::at_full_path(*applied.failure);
            break;
        case rows_end::destination_failed:
            ended.what = result::executable_write_failed;
            ended.failure = system::at_full_path(*applied.failure);
            break;
        case rows_end::table_missing:
            ended.what = result::table_missing;
            break;
        case rows_end::malformed:
            ended.what = result::import_stopped;
            ended.stop = import_stop{*applied.stop, applied.separator, applied.rows_applied,
                                     applied.rows_left};
            break;
    }
    return ended;
}

}  // namespace tarvolo
