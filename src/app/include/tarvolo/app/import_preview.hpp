#pragma once

#include <filesystem>
#include <vector>

#include "tarvolo/app/change_log.hpp"
#include "tarvolo/app/map_findings.hpp"
#include "tarvolo/app/outcome.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

struct import_preview {
    outcome ended;
    // One change per Team ID whose entry would end up different, in Team ID
    // order: what the rows before the end change.
    std::vector<entry_change> changes;
    map_findings findings;
};

// What an import of the chants map would change in the executable, without
// writing anything. The rows go through the import's own row loop into a
// copy of the table, so the preview stops where the import would.
import_preview preview_import(const std::filesystem::path& exe, const std::filesystem::path& map);

// The import's check, made before it writes anything: the same reading of
// the whole map, with the executable opened for update once (and closed), so
// that a map that cannot be read and an executable that cannot be written
// end the import before its backup. The outcome is the import's: a failure,
// a table the file is too short for, the stop of a row, or a success.
import_preview check_import(const std::filesystem::path& exe, const std::filesystem::path& map);

// Whether importing would write something else than the map seems to say: a
// first row that is not the header, a label that is none of the four, a row
// that stops the import part-way.
bool holds_surprises(const import_preview& checked);

}  // namespace tarvolo
