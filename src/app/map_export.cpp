#include "tarvolo/app/map_export.hpp"

#include <memory>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/map/map_refresh.hpp"
#include "tarvolo/map/map_writing.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

namespace {

// What a map already at `map` holds that `table` does not; nothing where
// there is no map (no file, or none a map could be), or one with no rows.
line_list edits_in(const std::filesystem::path& map, const table::chant_table& table) {
    const std::unique_ptr<map::map_reader> rows = map::map_reader::open_if_any(map);
    return rows ? plan_rows(*rows, table).lines_unlike_the_table() : line_list{};
}

// The executable's table, read whole through one opening, with any doubt
// that it is the game's.
table::chant_table read_table(const std::filesystem::path& exe, outcome& ended) {
    table::executable game = table::executable::open(exe, table::executable::access::read);
    const table::chant_table table = game.read_table();
    ended.unlikely = game.doubt_about(table);
    ended.table_missing = !game.location().holds_whole_table();
    game.close();
    return table;
}

}  // namespace

outcome export_map(const std::filesystem::path& exe, const replace_consent& replace) {
    return export_map(exe, map::map_file_name(exe), replace);
}

// The executable is opened once, and read whole, before anything is written:
// a game that holds it open, or one that is gone, stops the export before
// the map is touched.
outcome export_map(const std::filesystem::path& exe, const std::filesystem::path& map,
                   const replace_consent& replace) {
    outcome ended{operation::export_map, result::map_created, exe};
    file_role at = file_role::executable;
    try {
        const table::chant_table table = read_table(exe, ended);
        at = file_role::map;
        // A map named as the executable (export -o) would replace the game.
        if (system::same_file(exe, map)) {
            ended.what = result::is_the_executable;
            ended.written = system::full_path(map);
            return ended;
        }
        const map::existing_map existing = map::existing_map::read(map);
        const bool unmatched = existing.found() == map::existing_map::kind::unmatched;
        const line_list edits =
            existing.found() == map::existing_map::kind::none ? line_list{} : edits_in(map, table);
        if ((unmatched || !edits.empty()) && !replace({system::full_path(map), edits, unmatched})) {
            return {operation::export_map, result::export_declined, exe};
        }
        // Columns the player added stay; a map of the three alone is
        // written new, in Team ID order.
        if (existing.found() == map::existing_map::kind::matched) {
            map::write_map(map, existing.refreshed(table));
        } else {
            map::write_map(map, table);
        }
    } catch (const system::io_failure& e) {
        return ended.fail(at, e);
    }
    ended.written = system::full_path(map);
    return ended;
}

outcome export_map_text(const std::filesystem::path& exe, std::string& contents) {
    outcome ended{operation::export_map, result::map_created, exe};
    try {
        contents = map::map_contents(read_table(exe, ended));
    } catch (const system::io_failure& e) {
        return ended.fail(file_role::executable, e);
    }
    return ended;
}

std::filesystem::path other_map_name(const std::filesystem::path& exe) {
    const std::filesystem::path usual = map::map_file_name(exe);
    for (int number = 2;; ++number) {
        std::filesystem::path name = usual.stem();
        name += " " + std::to_string(number) + ".csv";
        if (!system::name_taken(name) || number == 999) {
            return name;
        }
    }
}

outcome create_map(const std::filesystem::path& filename, user_dialogs& dialogs) {
    if (filename.empty()) {
        const outcome ended{operation::export_map, result::no_executable_selected};
        report(ended, dialogs);
        return ended;
    }
    const replace_consent ask = [&](const map_edits& edits) {
        return dialogs.ask(replace_question(edits, filename));
    };
    outcome ended = export_map(filename, ask);
    if (ended.what == result::export_declined) {
        // The player keeps that map: the new one may go under another name.
        const std::filesystem::path other =
            dialogs.choose_save_file(other_map_chooser(other_map_name(filename)));
        if (!other.empty()) {
            ended = export_map(filename, other, ask);
        }
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo::app
