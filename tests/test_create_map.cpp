/*
 * Runs create_map on executables built in a scratch folder, then checks both the boxes it showed
 * and the bytes left on disk. make_executable plants the sample entries, sample_table holds the
 * same entries in memory, and expected_map turns a table into the CSV text the export has to match
 * byte for byte. The scratch folder is also the working directory, so it has to exist before any
 * relative name is used.
 */
#include "tarvolo/app/create_map.hpp"

#include <gtest/gtest.h>

#include "tarvolo/map/archive_labels.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

std::string expected_map(const chant_table& table) {
    std::string map = "Team ID,BIN ID,AFS FILE\r\n";
    for (int t = 0; t < team_count; ++t) {
        // Labels are joined without quoting, so this matches the export as long as no label holds
        // a comma, a quote or a line break.
        map += std::to_string(t) + ',' + std::to_string(table[t].bin_id) + ',' +
               std::string(archive_label(table[t].archive_index)) + "\r\n";
    }
    return map;
}

// Has to agree with what make_executable writes into the file, as the exported map is compared
// with this table.
chant_table sample_table() {
    chant_table table;
    for (int t = 0; t < team_count; ++t) {
        table[t] = sample_entry(t);
    }
    return table;
}

class CreateMap : public ::testing::TestWithParam<std::uint64_t> {
  protected:
    scratch_dir dir_;
    recording_dialogs dialogs_;
};

// Both builds: the file exactly 22793412 bytes long, and any other size.
TEST_P(CreateMap, WritesEveryEntryInTheWorkingDirectory) {
    // The executable sits one folder below the working directory, so a map written beside it can
    // be told from one written where the program runs.
    std::filesystem::create_directory("games");
    make_executable("games/Tarvolo.exe", GetParam());
    create_map(dir_.path() / "games" / "Tarvolo.exe", dialogs_);
    EXPECT_EQ(dialogs_.boxes,
              std::vector<std::string>{"info: " + std::string(texts::map_created) + "\n" +
                                       (dir_.path() / "Tarvolo chants map.csv").u8string()});
    EXPECT_EQ(read_file("Tarvolo chants map.csv"), expected_map(sample_table()));
    EXPECT_FALSE(std::filesystem::exists("games/Tarvolo chants map.csv"));
}

// One byte to either side of the exact size shows that the layout is chosen by equality: a larger
// and a smaller file both count as the other build.
INSTANTIATE_TEST_SUITE_P(BothBuilds, CreateMap,
                         ::testing::Values(short_build_size, short_build_size + 1,
                                           short_build_size - 1));

TEST(CreateMapLabels, IndexesAboveThreeGetAnEmptyLabel) {
    scratch_dir dir;
    recording_dialogs dialogs;
    make_executable("game.exe");
    const std::uint64_t offset = table_offset_of("game.exe");
    // Index 4 is the first one past the labels and 65535 the largest 16-bit value.
    put_entry("game.exe", offset, 5, 65535, 4);
    put_entry("game.exe", offset, 6, 0, 65535);
    create_map("game.exe", dialogs);
    const std::string map = read_file("game chants map.csv");
    // The text runs from the line end before row 5 to the start of row 7, so a dropped row or a
    // stray label would break the match.
    EXPECT_NE(map.find("\r\n5,65535,\r\n6,0,\r\n7,"), std::string::npos);
}

TEST(CreateMapShortFile, ExportsZeros) {
    scratch_dir dir;
    recording_dialogs dialogs;
    write_file("tiny.exe", "MZ");
    create_map("tiny.exe", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"info: " + std::string(texts::map_created) + "\n" +
                                       (dir.path() / "tiny chants map.csv").u8string()});
    // A value-initialized table is all zeros, so each row has BIN ID 0 and the label of index 0.
    EXPECT_EQ(read_file("tiny chants map.csv"), expected_map(chant_table{}));
}

TEST(CreateMapNothingSelected, OnlyAsksForTheExecutable) {
    scratch_dir dir;
    recording_dialogs dialogs;
    create_map("", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"info: " + std::string(texts::select_executable_first)});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CreateMapTwice, ReplacesTheOlderMap) {
    scratch_dir dir;
    recording_dialogs dialogs;
    make_executable("game.exe");
    // Longer than the map itself, so a file overwritten without being cut would keep a tail of
    // x's.
    write_file("game chants map.csv", std::string(20000, 'x'));
    create_map("game.exe", dialogs);
    create_map("game.exe", dialogs);
    EXPECT_EQ(read_file("game chants map.csv"), expected_map(sample_table()));
}

TEST(CreateMapFailures, MissingExecutableLeavesNoMap) {
    scratch_dir dir;
    recording_dialogs dialogs;
    create_map("gone.exe", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{
                  "error: " + std::string(texts::map_creation_failed) + "\n" +
                  failure(texts::steps::open, full("gone.exe"), texts::causes::not_found)});
    EXPECT_FALSE(std::filesystem::exists("gone chants map.csv"));
}

TEST(CreateMapFailures, MapThatCannotBeCreated) {
    scratch_dir dir;
    recording_dialogs dialogs;
    make_executable("game.exe");
    // A folder holding the map's name makes the replace step fail, and the temporary file must not
    // outlive that failure.
    std::filesystem::create_directory("game chants map.csv");
    create_map("game.exe", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"error: " + std::string(texts::map_creation_failed) + "\n" +
                                       failure(texts::steps::replace, full("game chants map.csv"),
                                               texts::causes::not_regular_file)});
    EXPECT_FALSE(std::filesystem::exists("game chants map.csv.tmp"));
}

#ifndef _WIN32
// A link left at the map's name is replaced by the map, never written
// through to the file it points at.
TEST(CreateMapLinks, LinkAtTheMapsNameIsReplaced) {
    scratch_dir dir;
    recording_dialogs dialogs;
    make_executable("game.exe");
    write_file("elsewhere.txt", "not a map");
    std::filesystem::create_symlink("elsewhere.txt", "game chants map.csv");
    create_map("game.exe", dialogs);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(read_file("elsewhere.txt"), "not a map");
    EXPECT_FALSE(std::filesystem::is_symlink("game chants map.csv"));
    EXPECT_EQ(read_file("game chants map.csv"), expected_map(sample_table()));
}
#endif

}  // namespace
}  // namespace tarvolo
