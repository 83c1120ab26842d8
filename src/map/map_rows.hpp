#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "csv_reader.hpp"

namespace tarvolo {

// A whole decimal integer with an optional sign, with spaces and tabs allowed
// before and after it. Nothing for anything else, or for a number beyond
// 64 bits.
std::optional<long long> parse_whole_number(std::string_view text);

// The parts of a chants map row that an import uses, read by position:
// field 1 Team ID, field 2 BIN ID, field 3 archive label; later fields are
// ignored. Each throws malformed_data naming the row's line.
std::uint16_t archive_index_of_row(const csv_row& row);
int team_id_of_row(const csv_row& row);
std::uint16_t bin_id_of_row(const csv_row& row);

// For a row that has no header to stand for.
[[noreturn]] void throw_empty_map();

}  // namespace tarvolo
