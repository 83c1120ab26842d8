/*
 * Pins the mapping between an entry's archive index and the label written in a map, in both
 * directions, including the indexes and texts that have no counterpart on the other side.
 */
#include "tarvolo/map/map_format.hpp"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

using namespace map;

TEST(ArchiveLabels, NameTheFourArchivesAndNothingElse) {
    EXPECT_EQ(archive_label(0), "0_sound.afs");
    EXPECT_EQ(archive_label(1), "0_text.afs");
    EXPECT_EQ(archive_label(2), "x_sound.afs");
    EXPECT_EQ(archive_label(3), "x_text.afs");
    EXPECT_EQ(archive_label(4), "");
    EXPECT_EQ(archive_label(65535), "");
}

TEST(ArchiveLabels, ReadBackOnlyOnAnExactMatch) {
    for (std::uint16_t index = 0; index < 4; ++index) {
        EXPECT_EQ(exact_archive_index(archive_label(index)), index);
    }
    // Case, blanks, quotes or a missing extension break the match, and the answer is then nullopt,
    // not index 0.
    for (const char* text : {"", "X_TEXT.AFS", "x_Text.afs", " x_text.afs", "x_text.afs ",
                             "\"x_text.afs\"", "x_text", "3"}) {
        EXPECT_EQ(exact_archive_index(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tarvolo
