#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tarvolo/map/csv_reader.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

// A whole decimal integer with an optional sign, with spaces and tabs allowed
// before and after it. Nothing for anything else, or for a number beyond
// 64 bits.
std::optional<long long> parse_whole_number(std::string_view text);

// The archive index of a row's label, and whether the label is exactly one
// of the four (any other text stands for index 0).
struct archive_field {
    std::uint16_t index;
    bool exact;
};

// A chants map row checked into what an import writes.
struct map_entry {
    team_id team;
    chant_entry entry;
    bool label_exact;
    std::size_t line;
};

// A row is read by position: field 1 Team ID, field 2 BIN ID, field 3 archive
// label; later fields are ignored. It is checked in two steps, because the
// import opens the executable between them (see apply_rows). Each throws
// malformed_data naming the row's line.
//   1. The archive index of field 3; the row must have three fields.
archive_field archive_index_of_row(const csv_row& row);
//   2. Team ID (0-220) and BIN ID (0-65535), with that archive index.
map_entry entry_of_row(const csv_row& row, archive_field archive);

// For a map that has no header row to skip.
[[noreturn]] void throw_empty_map();

}  // namespace tarvolo
