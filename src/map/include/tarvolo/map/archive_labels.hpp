#pragma once

#include <cstdint>
#include <string_view>

namespace tarvolo {

// The label of an archive index in the chants map; empty above 3.
std::string_view archive_label(std::uint16_t archive_index);

// The index whose label equals `label` exactly, case and blanks included;
// any other text, the empty one too, gives 0.
std::uint16_t archive_index_of(std::string_view label);

}  // namespace tarvolo
