/*
 * Compares what an import_preview says would change with what import_map then writes to the same
 * executable. The preview runs first, the table is read next and the import comes last; the listed
 * changes laid over that table must give the table the import leaves. Both calls may throw
 * malformed_data, which is caught and noted so that the comparison goes on. A separate test gives
 * run files that it cannot use.
 */
#include "import_preview.hpp"

#include <gtest/gtest.h>

#include "failures.hpp"
#include "import_map.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

struct preview_case {
    const char* name;
    std::string map;
    preview_outcome outcome;
};

void PrintTo(const preview_case& c, std::ostream* os) {
    *os << c.name;
}

class ImportPreview : public ::testing::TestWithParam<preview_case> {};

// The preview must predict the import: the entries it says would change are
// exactly those that a real import then changes, wherever the import stops.
TEST_P(ImportPreview, PredictsWhatTheImportWrites) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("edit.csv", GetParam().map);
    import_preview preview;
    bool preview_malformed = false;
    // Stays complete when run throws, so a case whose map is malformed expects complete as well,
    // and the throw itself shows only in preview_malformed.
    preview_outcome outcome = preview_outcome::complete;
    try {
        outcome = preview.run("game.exe", "edit.csv");
    } catch (const malformed_data&) {
        preview_malformed = true;
    }
    const chant_table before = read_table("game.exe", table_offset("game.exe"));
    recording_dialogs dialogs("edit.csv");
    bool import_malformed = false;
    try {
        import_map("game.exe", false, dialogs);
    } catch (const malformed_data&) {
        import_malformed = true;
    }
    // No case says whether its map is malformed; the two sides only have to agree.
    EXPECT_EQ(preview_malformed, import_malformed);
    EXPECT_EQ(outcome, GetParam().outcome);
    chant_table predicted = before;
    // Read even after run has thrown, so the changes of rows the import applies before its own
    // stop must still be listed here.
    for (const entry_change& change : preview.changes()) {
        EXPECT_EQ(change.before, before[change.team_id]);
        predicted[change.team_id] = change.after;
    }
    EXPECT_EQ(read_table("game.exe", table_offset("game.exe")), predicted);
}

const std::string header = "Team ID,BIN ID,AFS FILE\r\n";

INSTANTIATE_TEST_SUITE_P(
    Maps, ImportPreview,
    ::testing::Values(preview_case{"unchanged_rows_are_not_changes",
                                   header + "1,1001,0_text.afs\r\n", preview_outcome::complete},
                      preview_case{"changes_and_repeats",
                                   header + "1,5,x_text.afs\r\n2,6,\r\n1,1001,0_text.afs\r\n",
                                   preview_outcome::complete},
                      preview_case{"stops_at_a_blank_line",
                                   header + "1,5,x_text.afs\r\n\r\n2,6,\r\n",
                                   preview_outcome::complete},
                      preview_case{"stops_at_a_bad_team", header + "1,5,\r\n300,6,\r\n2,6,\r\n",
                                   preview_outcome::complete},
                      preview_case{"empty_map", "", preview_outcome::complete}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportPreviewStops, OnFilesThatCannotBeRead) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("tiny.exe", "MZ");
    write_file("edit.csv", header + "1,5,\r\n");
    std::filesystem::create_directory("folder.csv");
    // Each run gets a fresh import_preview, so nothing it holds carries over from the run before.
    EXPECT_EQ(import_preview().run("gone.exe", "edit.csv"), preview_outcome::executable_unreadable);
    EXPECT_EQ(import_preview().run("game.exe", "folder.csv"), preview_outcome::map_unreadable);
    EXPECT_EQ(import_preview().run("tiny.exe", "edit.csv"), preview_outcome::executable_too_short);
}

}  // namespace
}  // namespace tarvolo
