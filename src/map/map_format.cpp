/*
 * Turns archive indexes into labels and back through one table, where a label's position is its
 * index.
 */
#include "tarvolo/map/map_format.hpp"

#include "tarvolo/table/chant_table.hpp"

namespace tarvolo::map {

namespace {

constexpr std::array<std::string_view, table::archive_count> labels = {
    "0_sound.afs",
    "0_text.afs",
    "x_sound.afs",
    "x_text.afs",
};

}  // namespace

std::string_view archive_label(std::uint16_t archive_index) {
    return archive_index < labels.size() ? labels[archive_index] : std::string_view();
}

// Compares byte for byte, so "0_Text.afs" or a label with a space after it gives nothing.
std::optional<std::uint16_t> exact_archive_index(std::string_view label) {
    for (std::uint16_t index = 0; index < labels.size(); ++index) {
        if (labels[index] == label) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace tarvolo::map
