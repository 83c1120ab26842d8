/*
 * Builds the map's text, a header line and then one line per team from 0 up, and puts it in place
 * of the file at the given path. The overload taking a table builds the text first and hands it to
 * the one taking a string.
 */
#include "tarvolo/map/map_writing.hpp"

#include "tarvolo/map/csv.hpp"
#include "tarvolo/map/map_format.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/file.hpp"

namespace tarvolo::map {

std::filesystem::path map_file_name(const std::filesystem::path& exe) {
    // Drops the folder and the last extension: "dir/game.exe" gives "game chants map.csv", a bare
    // name.
    std::filesystem::path name = exe.stem();
    name += " chants map.csv";
    return name;
}

std::string header_line() {
    return csv_line({column_names[0], column_names[1], column_names[2]});
}

std::string entry_line(int team, const table::chant_entry& entry) {
    return csv_line(
        {std::to_string(team), std::to_string(entry.bin_id), archive_label(entry.archive_index)});
}

std::string map_contents(const table::chant_table& table) {
    std::string text = header_line();
    for (int team = 0; team < table::team_count; ++team) {
        text += entry_line(team, table[static_cast<std::size_t>(team)]);
    }
    return text;
}

void write_map(const std::filesystem::path& map, const table::chant_table& table) {
    write_map(map, map_contents(table));
}

void write_map(const std::filesystem::path& map, const std::string& contents) {
    system::replace_keeping_settings(map, [&contents](system::file& file) {
        file.write_at(0, contents.data(), contents.size());
    });
}

}  // namespace tarvolo::map
