/*
 * Writes a chants map as a header line and one line per team, in index order from 0. The whole
 * text is built before the replace starts, so one write at offset 0 fills the file.
 */
#include "tarvolo/map/map_writer.hpp"

#include <string>

#include "tarvolo/map/map_lines.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/file.hpp"

namespace tarvolo {

namespace {

std::string map_file_text(const chant_table& table) {
    std::string text = header_line();
    for (int team = 0; team < team_count; ++team) {
        text += entry_line(team, table[team]);
    }
    return text;
}

}  // namespace

void write_map(const std::filesystem::path& map, const chant_table& table) {
    const std::string text = map_file_text(table);
    system::replace_durably(
        map, [&text](system::file& file) { file.write_at(0, text.data(), text.size()); });
}

}  // namespace tarvolo
