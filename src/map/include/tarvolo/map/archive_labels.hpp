#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvolo {

// The label of an archive index in the chants map; empty above 3.
std::string_view archive_label(std::uint16_t archive_index);

// The index whose label equals `label` exactly, case and blanks included;
// nothing for any other text, the empty one too.
std::optional<std::uint16_t> exact_archive_index(std::string_view label);

// The index that a map's label stands for: its exact index, or else 0.
std::uint16_t archive_index_of(std::string_view label);

}  // namespace tarvolo
