/*
 * Works out what an import would change, using tables in memory only. run loads the executable's
 * table into `before_`, copies it to `after_` and applies the map's rows to the copy; changes then
 * compares the two. Before the first run both are equal, so there are no changes.
 */
#include "import_preview.hpp"

#include <optional>

#include "failures.hpp"
#include "import_map.hpp"
#include "map_rows.hpp"

namespace tarvolo {

preview_outcome import_preview::run(const std::filesystem::path& exe,
                                    const std::filesystem::path& map) {
    table_location table{};
    try {
        table = locate_table(exe);
        before_ = read_table(exe, table.offset);
        after_ = before_;
    } catch (const io_failure&) {
        return preview_outcome::executable_unreadable;
    }
    std::optional<map_rows_reader> rows;
    for (;;) {
        std::optional<csv_row> row;
        try {
            if (!rows) {
                // The map is opened inside the loop so that a failure to open it shares the
                // handler for a failure to read it.
                rows.emplace(map);
            }
            row = rows->next_row();
        } catch (const io_failure&) {
            return preview_outcome::map_unreadable;
        }
        if (!row) {
            return preview_outcome::complete;
        }
        const std::uint16_t archive_index = archive_index_of_row(*row);
        const int team_id = team_id_of_row(*row);
        const std::uint16_t bin_id = bin_id_of_row(*row);
        // Tested per row, so a map with only a header completes even when the table is cut short.
        if (!table.holds_whole_table()) {
            return preview_outcome::executable_too_short;
        }
        after_[team_id] = {bin_id, archive_index};
    }
}

std::vector<entry_change> import_preview::changes() const {
    std::vector<entry_change> changes;
    for (int team_id = 0; team_id < team_count; ++team_id) {
        // Compares final states only: a team listed twice yields one change with the last values,
        // and none if those equal the original.
        if (before_[team_id] != after_[team_id]) {
            changes.push_back({team_id, before_[team_id], after_[team_id]});
        }
    }
    return changes;
}

}  // namespace tarvolo
