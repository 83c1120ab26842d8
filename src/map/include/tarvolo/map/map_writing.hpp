#pragma once

// The chants map as the export writes it.
#include <filesystem>
#include <string>

#include "tarvolo/table/chant_table.hpp"

namespace tarvolo::map {

// The chants map's name: the executable's stem + " chants map.csv",
// relative, so the map lands in the working directory, not beside the
// executable.
std::filesystem::path map_file_name(const std::filesystem::path& exe);

// The lines of an exported chants map, each ended by CR LF: the header
// "Team ID,BIN ID,AFS FILE", then one line per entry with its archive label
// (empty for an archive index above 3).
std::string header_line();
std::string entry_line(int team, const table::chant_entry& entry);

// The whole map for `table`: the header line, then one line per team.
std::string map_contents(const table::chant_table& table);

// Writes `table` as a chants map file at `map`, durably: the whole text goes
// to a temporary file that is flushed and then put in the map's place, so
// that a failed write leaves an earlier map as it was. A map that is a link
// is written where it leads; an earlier map's permissions (and owner) are
// kept. Throws system::io_failure, naming the map.
void write_map(const std::filesystem::path& map, const table::chant_table& table);
// The same for a map's whole text (a map refreshed, see existing_map).
void write_map(const std::filesystem::path& map, const std::string& contents);

}  // namespace tarvolo::map
