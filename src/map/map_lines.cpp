/*
 * Builds an exported map's header and entry lines, both in the same column order, so that each
 * value stands under its heading.
 */
#include "tarvolo/map/map_lines.hpp"

#include "tarvolo/map/archive_labels.hpp"
#include "tarvolo/map/csv_writer.hpp"

namespace tarvolo {

std::string header_line() {
    return csv_line({"Team ID", "BIN ID", "AFS FILE"});
}

std::string entry_line(int team, const chant_entry& entry) {
    return csv_line(
        {std::to_string(team), std::to_string(entry.bin_id), archive_label(entry.archive_index)});
}

}  // namespace tarvolo
