#include "tarvolo/app/map_export.hpp"

#include <memory>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/map/map_refresh.hpp"
#include "tarvolo/map/map_writing.hpp"
#include "tarvolo/system/file.hpp"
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

// The executable's table, and what it says of the file, into `ended`.
table::chant_table read_table(const std::filesystem::path& exe, export_result& ended) {
    const table::table_read read =
        in_role(file_role::executable, [&] { return table::read_table_of(exe); });
    ended.unlikely = read.unlikely;
    ended.table_missing = !read.location.holds_whole_table();
    return read.table;
}

// Writes the map, asking first where that would lose what the player
// wrote in it; false where the player keeps it.
bool write_over(const std::filesystem::path& map, const table::chant_table& table,
                const replace_consent& replace) {
    const map::existing_map existing = map::existing_map::read(map);
    const bool unmatched = existing.found() == map::existing_map::kind::unmatched;
    const line_list edits =
        existing.found() == map::existing_map::kind::none ? line_list{} : edits_in(map, table);
    if ((unmatched || !edits.empty()) && !replace({system::full_path(map), edits, unmatched})) {
        return false;
    }
    // Columns the player added stay; a map of the three alone is written
    // new, in Team ID order.
    if (existing.found() == map::existing_map::kind::matched) {
        map::write_map(map, existing.refreshed(table));
    } else {
        map::write_map(map, table);
    }
    return true;
}

}  // namespace

export_result export_map(const std::filesystem::path& exe, const replace_consent& replace) {
    return export_map(exe, map::map_file_name(exe), replace);
}

// The executable is opened once, and read whole, before anything is written:
// a game that holds it open, or one that is gone, stops the export before
// the map is touched.
export_result export_map(const std::filesystem::path& exe, const std::filesystem::path& map,
                         const replace_consent& replace) {
    using ended = export_result::ended;
    export_result result{ended::created, exe, system::full_path(map)};
    try {
        const table::chant_table table = read_table(exe, result);
        // A map named as the executable (export -o) would replace the game.
        if (system::same_file(exe, map)) {
            result.how = ended::map_is_the_game;
        } else if (!in_role(file_role::map, [&] { return write_over(map, table, replace); })) {
            result.how = ended::map_kept;
        }
    } catch (const file_failure& failed) {
        result.how = ended::failed;
        result.failure = failed;
    }
    return result;
}

export_result export_map_text(const std::filesystem::path& exe, std::string& contents) {
    export_result result{export_result::ended::created, exe};
    try {
        contents = map::map_contents(read_table(exe, result));
    } catch (const file_failure& failed) {
        result.how = export_result::ended::failed;
        result.failure = failed;
    }
    return result;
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

export_result create_map(const std::filesystem::path& filename, user_dialogs& dialogs) {
    export_result result{export_result::ended::nothing_selected, filename};
    if (!filename.empty()) {
        const replace_consent ask = [&](const map_edits& edits) {
            return dialogs.ask(replace_question(edits, filename));
        };
        result = export_map(filename, ask);
        if (result.how == export_result::ended::map_kept) {
            // The player keeps that map: the new one may go under another
            // name.
            const std::filesystem::path other =
                dialogs.choose_save_file(other_map_chooser(other_map_name(filename)));
            if (!other.empty()) {
                result = export_map(filename, other, ask);
            }
        }
    }
    report(result, dialogs);
    return result;
}

}  // namespace tarvolo::app
