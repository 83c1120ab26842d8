#pragma once

#include <filesystem>
#include <vector>

#include "chant_table.hpp"

namespace tarvolo {

struct entry_change {
    int team_id;
    chant_entry before;
    chant_entry after;
};

enum class preview_outcome {
    complete,
    executable_unreadable,
    map_unreadable,
    executable_too_short
};

// What an import of a chants map would change in an executable, without
// writing anything. Rows are read and checked as the import reads them, and
// the preview stops where the import would; `changes` then holds what the
// rows before that point change. Malformed map data throws malformed_data,
// as in the import.
class import_preview {
  public:
    preview_outcome run(const std::filesystem::path& exe, const std::filesystem::path& map);
    // One change per Team ID whose entry would end up different, in Team ID order.
    std::vector<entry_change> changes() const;

  private:
    chant_table before_{};
    chant_table after_{};
};

}  // namespace tarvolo
