#pragma once

#include <filesystem>
#include <vector>

#include "tarvolo/app/outcome.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

struct entry_change {
    team_id team;
    chant_entry before;
    chant_entry after;
};

struct import_preview {
    outcome ended;
    // One change per Team ID whose entry would end up different, in Team ID
    // order: what the rows before the end change.
    std::vector<entry_change> changes;
};

// What an import of the chants map would change in the executable, without
// writing anything. The rows go through the import's own row loop into a
// copy of the table, so the preview stops where the import would.
import_preview preview_import(const std::filesystem::path& exe, const std::filesystem::path& map);

}  // namespace tarvolo
