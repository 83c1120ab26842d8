#pragma once

#include <string>

#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

// The lines of an exported chants map, each ended by CR LF: the header
// "Team ID,BIN ID,AFS FILE", then one line per entry with its archive label
// (empty for an archive index above 3).
std::string header_line();
std::string entry_line(int team, const chant_entry& entry);

}  // namespace tarvolo
