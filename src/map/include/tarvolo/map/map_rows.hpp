#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tarvolo/map/csv_reader.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

// The text without the spaces and tabs around it.
std::string_view without_blanks(std::string_view text);

// A whole decimal integer with an optional sign, with spaces and tabs allowed
// before and after it. Nothing for anything else, or for a number beyond
// 64 bits.
std::optional<long long> parse_whole_number(std::string_view text);

// The fields of a row that hold Team ID, BIN ID and AFS FILE, from 0: the
// first three, or where the header row names them.
struct map_columns {
    std::size_t team = 0;
    std::size_t bin_id = 1;
    std::size_t label = 2;

    bool in_order() const { return team == 0 && bin_id == 1 && label == 2; }
    // How many fields a row needs to hold all three.
    std::size_t needed() const;
};

// The archive index of a row's label: exactly one of the four labels, or
// else index 0. An empty label is told apart: it is what the export writes
// for an index that has no label.
struct archive_field {
    std::uint16_t index;
    bool exact;
    bool empty;
};

// A chants map row checked into its values.
struct map_entry {
    team_id team;
    std::uint16_t bin_id;
    archive_field archive;
    std::size_t line;
};

// Reads a row by its columns; other fields are ignored. Throws
// malformed_data naming the row's line: a row with too few fields, then a
// Team ID outside 0-220 or not a number, then such a BIN ID outside 0-65535.
map_entry entry_of_row(const csv_row& row, const map_columns& columns = {});

// For a map that has no header row to skip.
[[noreturn]] void throw_empty_map();

}  // namespace tarvolo
