#pragma once

// What the chants map's fields hold: the names of its columns, and the
// labels that stand for the archives.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvolo::map {

// The header's fields, in the order the export writes them.
inline constexpr std::array<std::string_view, 3> column_names = {"Team ID", "BIN ID", "AFS FILE"};

// The label of an archive index in the chants map; empty above 3.
std::string_view archive_label(std::uint16_t archive_index);

// The index whose label equals `label` exactly, case and blanks included;
// nothing for any other text, the empty one too.
std::optional<std::uint16_t> exact_archive_index(std::string_view label);

}  // namespace tarvolo::map
