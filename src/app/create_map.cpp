#include "tarvolo/app/create_map.hpp"

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_file_name.hpp"
#include "tarvolo/map/map_reader.hpp"
#include "tarvolo/map/map_writer.hpp"
#include "tarvolo/system/full_path.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo {

namespace {

// Whether a failure to open the map says that there is none to keep: no
// file, or a folder or a device, which the export's own write then tells.
bool holds_no_map(const system::io_failure& e) {
    return e.step() == system::file_step::open &&
           (e.cause() == system::failure_cause::not_found ||
            e.cause() == system::failure_cause::not_regular_file);
}

// What a map already at `map` holds that `table` does not; nothing when
// there is no map, or one with no rows.
line_list edits_in(const std::filesystem::path& map, const chant_table& table) {
    try {
        map_reader rows(map);
        return plan_rows(rows, table).lines_unlike_the_table();
    } catch (const malformed_data&) {
        return {};  // no header row to read: no entries either
    } catch (const system::io_failure& e) {
        if (holds_no_map(e)) {
            return {};
        }
        throw;
    }
}

}  // namespace

// The executable is opened once, and read whole, before anything is written:
// a game that holds it open, or one that is gone, stops the export before
// the map is touched.
outcome export_map(const std::filesystem::path& exe, const replace_consent& replace) {
    const std::filesystem::path map = map_file_name(exe);
    outcome ended{operation::export_map, result::map_created, exe};
    try {
        executable game = executable::open(exe, executable::access::read);
        const chant_table table = game.read_table();
        ended.unlikely = game.doubt_about(table);
        game.close();
        const line_list edits = edits_in(map, table);
        if (!edits.empty() && !replace({system::full_path(map), edits})) {
            return {operation::export_map, result::export_declined, exe};
        }
        write_map(map, table);
    } catch (const system::io_failure& e) {
        return {operation::export_map, result::map_creation_failed, exe, system::at_full_path(e)};
    }
    ended.written = system::full_path(map);
    return ended;
}

outcome create_map(const std::filesystem::path& filename, user_dialogs& dialogs) {
    const outcome ended = filename.empty()
                              ? outcome{operation::export_map, result::no_executable_selected}
                              : export_map(filename, [&](const map_edits& edits) {
                                    return dialogs.ask(replace_question(edits, filename));
                                });
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
