#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "tarvolo/app/results.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/table/chant_table.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

// The lines of a map where something of one kind was found: the first few,
// to name them, and how many in all. Memory stays bounded however long the
// map is.
class line_list {
  public:
    static constexpr std::size_t named = 5;

    void add(std::size_t line) {
        if (first_.size() < named) {
            first_.push_back(line);
        }
        ++count_;
    }
    const std::vector<std::size_t>& first() const { return first_; }
    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    std::vector<std::size_t> first_;
    std::size_t count_ = 0;
};

// What an import would write otherwise than the map seems to say, found by
// reading the map before anything is written. (Where a row would stop the
// import part-way is the plan's stop.)
struct map_findings {
    // The first row does not name the columns, yet it is skipped as the
    // header: a data row there is not written.
    bool header_unnamed = false;
    // The header names the columns, but not as the first three fields: the
    // rows are read where it names them.
    std::optional<map::map_columns> columns_moved;
    // Rows, up to the stop, whose AFS FILE is none of the four labels: they
    // are written with archive 0.
    line_list inexact_labels;
    // The executable's table does not look like the game's.
    std::optional<table::unlikely_table> unlikely;
};

// What importing a map would do to the table, read whole before anything is
// written: each entry as the rows leave it, up to the row that stops them.
// The import writes exactly this; the map is not read again.
struct import_plan {
    table::chant_table before{};
    table::chant_table after{};
    // The line of the row that last set each entry; 0 where no row did.
    std::array<std::size_t, table::team_count> line_of{};
    // The entries whose row left the label empty on an index without one:
    // they keep the index the table holds.
    std::array<bool, table::team_count> keeps_index{};
    std::optional<import_stop> stop;
    map_findings findings;

    // One change per entry that would end up different, in Team ID order.
    std::vector<entry_change> changes() const;
    // The map's lines that hold what the table does not: the rows whose
    // entries differ from it, in line order, and the row that stops.
    line_list lines_unlike_the_table() const;
    // The same rows over the table as another writer left it: the entries
    // no row set are the table's, the others as the rows set them.
    import_plan rebased_on(const table::chant_table& found) const;
};

// Reads the rows of `rows` past its header, in file order, into a plan over
// `table`, until the first row that cannot be used (the plan's stop). A row
// whose AFS FILE is empty keeps an archive index that has no label: that is
// how the export writes it. Throws system::io_failure when the map cannot be
// read.
import_plan plan_rows(map::map_reader& rows, const table::chant_table& table);

}  // namespace tarvolo::app
