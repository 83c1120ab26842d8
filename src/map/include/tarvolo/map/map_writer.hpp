#pragma once

#include <filesystem>

#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

// Writes `table` as a chants map file (see map_lines) at `map`, durably: the
// whole text goes to a temporary file that is flushed and then put in the
// map's place, so that a failed write leaves an earlier map as it was.
// Throws system::io_failure, naming the map.
void write_map(const std::filesystem::path& map, const chant_table& table);

}  // namespace tarvolo
