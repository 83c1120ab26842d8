#pragma once

// A chants map already in the export's place, as the export writes it
// again: each row's three columns refreshed from the table, everything else
// the player put in it (a column of team names, notes, their header) kept as
// it stands.
#include <filesystem>
#include <string>
#include <vector>

#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo::map {

class existing_map {
  public:
    enum class kind {
        none,       // nothing there (or nothing a map could be): a new map
        unmatched,  // its rows cannot each be told by a Team ID of its own
        plain,      // each Team ID once, in the three columns and nothing else
        matched,    // each Team ID once, beside columns the player added
    };

    // The map at `path`, read whole when it is one. Throws
    // system::io_failure when a file there cannot be read.
    static existing_map read(const std::filesystem::path& path);

    kind found() const { return found_; }

    // The map again, for a matched map: the header and every row as they
    // stood, field for field and byte for byte, but each row's Team ID,
    // BIN ID and AFS FILE, written from `table`; the teams it lacks after
    // its last row. Rows end with CR LF; a byte-order mark and the
    // separator stay.
    std::string refreshed(const table::chant_table& table) const;

  private:
    using raw_row = std::vector<std::string>;

    kind found_ = kind::none;
    std::string byte_order_mark_;
    char separator_ = ',';
    raw_row header_;
    std::vector<raw_row> rows_;
    map_columns columns_;

    void match(const std::string& text);
    std::string line_of(const raw_row& row) const;
    raw_row new_row(std::size_t team, const table::chant_entry& entry) const;
};

}  // namespace tarvolo::map
