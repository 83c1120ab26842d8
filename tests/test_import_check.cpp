/*
 * Runs preview_import and then the real import on the same executable and map, and holds one
 * against the other: how each ended, the row it stopped at, the rows applied and left, and the
 * table afterwards. The preview goes first, because the import changes the executable. A second
 * group gives the preview files it cannot use and checks how it ends.
 */
#include "tarvolo/app/import_check.hpp"

#include <gtest/gtest.h>

#include "tarvolo/app/import_map.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// The two results are separate because success has a different name on each side, preview_complete
// and map_imported; where the map stops, both are import_stopped. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores and must differ from the
// others.
struct preview_case {
    const char* name;
    std::string map;
    result preview_ends;
    result import_ends;
};

void PrintTo(const preview_case& c, std::ostream* os) {
    *os << c.name;
}

class ImportPreview : public ::testing::TestWithParam<preview_case> {};

// The preview must predict the import: it ends the same way, on the same
// row, and the entries it says would change are exactly those that a
// real import then changes, wherever the import stops.
TEST_P(ImportPreview, PredictsWhatTheImportWrites) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("edit.csv", GetParam().map);
    const checked_import preview = preview_import("game.exe", "edit.csv");
    const chant_table before = table_of("game.exe");
    const outcome imported = import_map_file("game.exe", false, "edit.csv", import_anyway);

    EXPECT_EQ(preview.ended.what, GetParam().preview_ends);
    EXPECT_EQ(imported.what, GetParam().import_ends);
    // ASSERT ends the test if only one side stopped; the block below checks one stop and then
    // reads both.
    ASSERT_EQ(preview.ended.stop.has_value(), imported.stop.has_value());
    if (imported.stop) {
        EXPECT_STREQ(preview.ended.stop->row.what(), imported.stop->row.what());
        EXPECT_EQ(preview.ended.stop->rows_applied, imported.stop->rows_applied);
        EXPECT_EQ(preview.ended.stop->rows_left, imported.stop->rows_left);
    }
    chant_table predicted = before;
    for (const entry_change& change : preview.plan.changes()) {
        // Team 1 comes twice in changes_and_repeats, so a change listed for it must carry the
        // entry from before the import, not the one from its earlier row.
        EXPECT_EQ(change.before, before[change.team.value()]);
        predicted[change.team.value()] = change.after;
    }
    // The whole table is compared, so an entry the import changed but the preview did not list
    // fails too.
    EXPECT_EQ(table_of("game.exe"), predicted);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ImportPreview,
    ::testing::Values(
        preview_case{"unchanged_rows_are_not_changes", header + "1,1001,0_text.afs\r\n",
                     result::preview_complete, result::map_imported},
        preview_case{"changes_and_repeats",
                     header + "1,5,x_text.afs\r\n2,6,\r\n1,1001,0_text.afs\r\n",
                     result::preview_complete, result::map_imported},
        preview_case{"stops_at_a_blank_line", header + "1,5,x_text.afs\r\n\r\n2,6,\r\n",
                     result::import_stopped, result::import_stopped},
        preview_case{"stops_at_a_bad_team", header + "1,5,\r\n300,6,\r\n2,6,\r\n",
                     result::import_stopped, result::import_stopped},
        preview_case{"stops_at_a_bad_bin", header + "1,5,\r\n2,65536,\r\n3,6,\r\n",
                     result::import_stopped, result::import_stopped},
        preview_case{"empty_map", "", result::import_stopped, result::import_stopped},
        preview_case{"blank_lines_at_the_end", header + "1,5,x_text.afs\r\n\r\n \t\r\n\x1a",
                     result::preview_complete, result::map_imported}),
    [](const auto& info) { return std::string(info.param.name); });

struct unreadable_case {
    const char* name;
    const char* exe;
    const char* map;
    result ends;
};

class ImportPreviewStops : public ::testing::TestWithParam<unreadable_case> {};

TEST_P(ImportPreviewStops, OnFilesThatCannotBeRead) {
    scratch_dir dir;
    make_executable("game.exe");
    // Each case finds all these files in place, so only the two names it picks decide the ending;
    // folder.csv is a directory, which exists but cannot be read as a map.
    write_file("tiny.exe", "MZ");
    write_file("edit.csv", header + "1,5,\r\n");
    std::filesystem::create_directory("folder.csv");
    const checked_import preview = preview_import(GetParam().exe, GetParam().map);
    EXPECT_EQ(preview.ended.what, GetParam().ends);
    EXPECT_EQ(preview.ended.executable, GetParam().exe);
    if (GetParam().ends != result::table_missing) {
        EXPECT_TRUE(preview.plan.changes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportPreviewStops,
    ::testing::Values(
        unreadable_case{"missing_executable", "gone.exe", "edit.csv",
                        result::executable_unreadable},
        unreadable_case{"unreadable_map", "game.exe", "folder.csv", result::map_reading_failed},
        unreadable_case{"short_executable", "tiny.exe", "edit.csv", result::table_missing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvolo
