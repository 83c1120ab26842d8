#include "tarvolo/app/map_import.hpp"
#include "tarvolo/system/paths.hpp"

#include <chrono>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/table_journal.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// One map and what importing it must leave. `changes` holds the final entry by Team ID, not one
// item per row: a team that is absent from it must still have its sample entry.
struct import_case {
    const char* name;
    std::string map;
    std::map<int, chant_entry> changes;
    std::size_t stops_at_line;  // 0 when every row is applied
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const import_case& c, std::ostream* os) {
    *os << c.name;
}

// Shared by the parameterised and the plain fixtures below, which is why it does not derive from a
// GoogleTest class itself: each of them adds the base it needs.
class ImportFixture {
  protected:
    // Members are constructed before this body runs, so dir_ is already the working folder when
    // game.exe is made. Moving scratch_dir into a test body would put the executable outside it.
    ImportFixture() { make_executable("game.exe"); }

    // Runs the import as the window would, answering the chooser with `map`.
    std::vector<std::string> run_import(const std::string& map, bool backup = false) {
        write_file("edit.csv", map);
        return run_import_of("edit.csv", backup);
    }
    // An empty path stands for a cancelled chooser. The dialogs answer yes to questions unless a
    // test sets `answer`, so a map that raises a question is still imported here.
    std::vector<std::string> run_import_of(const std::filesystem::path& map, bool backup) {
        recording_dialogs dialogs(map);
        import_map("game.exe", backup, dialogs);
        // Copied out because the dialogs die with this call. Both fields are overwritten, so after
        // several imports they describe the last one only.
        diagnostics_ = dialogs.diagnostics;
        questions_ = dialogs.questions;
        return dialogs.boxes;
    }

    // The table as the import left it, with `changes` over the sample entries.
    static void expect_table(const std::map<int, chant_entry>& changes) {
        // The table is read back from the file, so this checks what was written and not what the
        // import reported. Going through all the teams also catches a write that landed on a
        // neighbouring entry.
        const chant_table table = table_of("game.exe");
        for (int t = 0; t < team_count; ++t) {
            const auto changed = changes.find(t);
            const chant_entry expected =
                changed == changes.end() ? sample_entry(t) : changed->second;
            EXPECT_EQ(table[t], expected) << "Team ID " << t;
        }
        // An import writes in place and must not change the length. The size is that of the
        // executable the constructor makes, so a test that swaps in a build of another size cannot
        // use this helper.
        EXPECT_EQ(std::filesystem::file_size("game.exe"), short_build_size + 1);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    scratch_dir dir_;
    std::vector<std::string> diagnostics_;
    std::vector<std::string> questions_;
};

class ImportMap : public ImportFixture, public ::testing::TestWithParam<import_case> {};

// A row that stops the import is told in an error box that names its line;
// a map read to its end says how many entries changed.
TEST_P(ImportMap, AppliesRowsUntilTheFirstMalformedOne) {
    const import_case& c = GetParam();
    const std::vector<std::string> boxes = run_import(c.map);
    // One import ends in one box, whether it stopped or reached the end. The assertion also guards
    // the boxes[0] reads that follow.
    ASSERT_EQ(boxes.size(), 1u);
    if (c.stops_at_line != 0) {
        // rfind with position 0 can match only at the start, so this is a prefix test: the box
        // must open with the line that stopped the import, and the rest of its text is left
        // unchecked.
        EXPECT_EQ(boxes[0].rfind("error: " + texts::import_stopped_at(c.stops_at_line), 0), 0u)
            << boxes[0];
    } else {
        std::size_t changed = 0;
        for (const auto& [team, entry] : c.changes) {
            changed += entry != sample_entry(team) ? 1 : 0;
        }
        // std::map iterates by key, so the list comes out in ascending Team ID order. For
        // rows_in_any_order, whose rows give team 5 and then team 0, the expected box is built
        // from 0 and then 5.
        changed_entries listed;
        for (const auto& [team, entry] : c.changes) {
            if (entry != sample_entry(team)) {
                listed.emplace_back(team, entry);
            }
        }
        EXPECT_EQ(changed, listed.size());
        // The last argument is true only when something changed, because the copy of the untouched
        // game is made by the first import that really writes.
        EXPECT_EQ(boxes[0], imported_box(listed) + copies_lines("game.exe", false, changed > 0));
    }
    // Holds for stopped imports as well: a malformed row is told in the box and leaves nothing in
    // the diagnostics.
    EXPECT_TRUE(diagnostics_.empty());
    expect_table(c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ImportMap,
    ::testing::Values(
        import_case{"header_only", header, {}, 0},
        import_case{"rows_in_any_order",
                    header + "5,77,x_text.afs\r\n0,1,0_text.afs\r\n",
                    {{5, {77, 3}}, {0, {1, 1}}},
                    0},
        import_case{
            "last_row_for_a_team_wins", header + "5,1,\r\n5,2,x_sound.afs", {{5, {2, 2}}}, 0},
        import_case{"lf_line_ends",
                    "h\n5,77,x_text.afs\n6,78,x_sound.afs\n",
                    {{5, {77, 3}}, {6, {78, 2}}},
                    0},
        import_case{"cr_line_ends",
                    "h\r5,77,x_text.afs\r6,78,x_sound.afs\r",
                    {{5, {77, 3}}, {6, {78, 2}}},
                    0},
        import_case{"inexact_labels_give_index_0",
                    header + "1,9,X_TEXT.AFS\r\n2,9, x_text.afs\r\n3,9,x_text.afs "
                             "\r\n4,9,\r\n5,9,\"x_text.afs\r\n\"\r\n",
                    {{1, {9, 0}}, {2, {9, 0}}, {3, {9, 0}}, {4, {9, 0}}, {5, {9, 0}}},
                    0},
        import_case{"numbers_with_blanks_signs_and_quotes",
                    header + "\" 7 \",\"+12\",\"0_text.afs\"\r\n 8 "
                             ",\t009\t,x_sound.afs\r\n-0,-0,x_text.afs,extra,fields\r\n",
                    {{7, {12, 1}}, {8, {9, 2}}, {0, {0, 3}}},
                    0},
        import_case{"largest_values", header + "220,65535,x_text.afs", {{220, {65535, 3}}}, 0},
        import_case{"no_header_loses_the_first_row",
                    "5,77,x_text.afs\r\n6,78,x_text.afs\r\n",
                    {{6, {78, 3}}},
                    0},
        import_case{"empty_map", "", {}, 1},
        import_case{"byte_order_mark_only", "\xEF\xBB\xBF", {}, 1},
        import_case{
            "semicolons", "Team ID;BIN ID;AFS FILE\r\n5;77;x_text.afs\r\n", {{5, {77, 3}}}, 0},
        import_case{
            "blank_line_between_rows", header + "5,77,\r\n\r\n6,78,\r\n", {{5, {77, 0}}}, 3},
        import_case{
            "blank_lines_at_the_end", header + "5,77,\r\n\r\n  \r\n\x1a", {{5, {77, 0}}}, 0},
        import_case{"two_fields", header + "5,77,\r\n6,78\r\n", {{5, {77, 0}}}, 3},
        import_case{"bin_id_65536", header + "5,77,\r\n6,65536,\r\n7,1,", {{5, {77, 0}}}, 3},
        import_case{"bin_id_minus_1", header + "6,-1,x_text.afs\r\n", {}, 2},
        import_case{"bin_id_not_a_number", header + "6,12.5,\r\n", {}, 2},
        import_case{"bin_id_empty", header + "6,,x_text.afs\r\n", {}, 2},
        import_case{"team_id_221", header + "5,77,\r\n221,1,\r\n", {{5, {77, 0}}}, 3},
        import_case{"team_id_minus_1", header + "-1,1,\r\n", {}, 2},
        import_case{"team_id_huge", header + "99999999999999999999,1,\r\n", {}, 2}),
    testing::case_name);

class ImportMapBehaviour : public ImportFixture, public ::testing::Test {};

// The check for a selected executable comes before the chooser and the backup. The backup is asked
// for here, so the missing game.bak shows that the early return skipped it.
TEST_F(ImportMapBehaviour, NothingSelectedAsksForTheExecutableOnly) {
    recording_dialogs dialogs("edit.csv");
    import_map("", true, dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"info: " + std::string(texts::select_executable_first)});
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_FALSE(std::filesystem::exists("game.bak"));
}

// An entry written and then written back as it was has not changed.
TEST_F(ImportMapBehaviour, EntryWrittenBackAsItWasIsNoChange) {
    // Team 5 goes from {1005, 1} to {77, 3} and back within one map. Changes are judged by
    // comparing the final entry with the one the table held at the start, so only team 6 is listed
    // although three rows were applied.
    const std::vector<std::string> told =
        run_import(header + "5,77,x_text.afs\r\n5,1005,0_text.afs\r\n6,78,x_text.afs\r\n");
    EXPECT_EQ(told, std::vector<std::string>{imported_box({{6, {78, 3}}}) +
                                             copies_lines("game.exe", false, true)});
    expect_table({{6, {78, 3}}});
}

// A row too short for a map separated by semicolons names that separator.
TEST_F(ImportMapBehaviour, ShortRowNamesTheMapsOwnSeparator) {
    // The second row splits into two fields, 5 and 77, where three are needed. The message has to
    // show a semicolon, since telling this user to add commas would be misleading.
    const std::vector<std::string> boxes = run_import("Team ID;BIN ID;AFS FILE\r\n5;77\r\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(texts::rows::too_few_fields(2, ';')), std::string::npos) << boxes[0];
}

TEST_F(ImportMapBehaviour, AsksForACsvFileFromTheWorkingDirectory) {
    write_file("edit.csv", header);
    recording_dialogs dialogs("edit.csv");
    import_map("game.exe", false, dialogs);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].start_folder, ".");
    EXPECT_EQ(dialogs.requests[0].title, "Select a CSV file");
    EXPECT_EQ(dialogs.requests[0].filter.label, "CSV file");
    EXPECT_EQ(dialogs.requests[0].filter.pattern, "*.csv");
}

// An exported map imported back as it is changes nothing, archive indexes
// that have no label included, and does not even write the executable: its
// modification time stays.
TEST_F(ImportMapBehaviour, UnchangedExportRoundTripsByteForByte) {
    const std::uint64_t offset = table_offset_of("game.exe");
    // Indexes 4, 65535 and 7 have no label, so the export writes an empty third column for them.
    // Reading that column back as index 0 would alter three entries, and the byte comparison below
    // would fail.
    put_entry("game.exe", offset, 10, 4242, 4);
    put_entry("game.exe", offset, 11, 4343, 65535);
    put_entry("game.exe", offset, 12, 4444, 7);
    // Set two days back so that a write would give the file a clearly different time, even on a
    // file system with coarse timestamps.
    const auto when = std::filesystem::last_write_time("game.exe") - std::chrono::hours(48);
    std::filesystem::last_write_time("game.exe", when);
    const std::string before = read_file("game.exe");
    recording_dialogs dialogs;
    create_map("game.exe", dialogs);
    EXPECT_EQ(run_import_of("game chants map.csv", false),
              std::vector<std::string>{imported_box({})});
    EXPECT_TRUE(questions_.empty());
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both executables on a failure, more
    // than 22 million bytes each.
    EXPECT_TRUE(read_file("game.exe") == before);
    EXPECT_EQ(std::filesystem::last_write_time("game.exe"), when);
}

// An empty AFS FILE keeps only an index that has no label: on an entry
// that names an archive it is asked about, and gives archive 0.
TEST_F(ImportMapBehaviour, EmptyLabelKeepsOnlyAnIndexWithoutLabel) {
    // Team 10 gets an index without a label while team 11 keeps its sample entry, which names an
    // archive. The same empty column must then act in two ways: {4242, 7} becomes {9, 7}, and team
    // 11 becomes {9, 0}.
    put_entry("game.exe", table_offset_of("game.exe"), 10, 4242, 7);
    const std::vector<std::string> told = run_import(header + "10,9,\r\n11,9,\r\n");
    EXPECT_EQ(told, std::vector<std::string>{"info: " + std::string(texts::map_imported) + '\n' +
                                             texts::entries_changed(2) + '\n' +
                                             change_line({team(10), {4242, 7}, {9, 7}}) + '\n' +
                                             change_line({team(11), sample_entry(11), {9, 0}}) +
                                             copies_lines("game.exe", false, true)});
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find(texts::findings::lines({3}, 1)), std::string::npos)
        << questions_[0];
    expect_table({{10, {9, 7}}, {11, {9, 0}}});
}

// The first import keeps the untouched game in the journal, named once;
// with the box ticked, each import also keeps the game as it found it. The
// box names the copies and the way back to them.
TEST_F(ImportMapBehaviour, BackupHoldsTheExecutableAsItWasBeforeThisImport) {
    const std::string before = read_file("game.exe");
    const std::vector<std::string> told = run_import(header + "5,77,x_text.afs\r\n", true);
    EXPECT_EQ(told, std::vector<std::string>{imported_box({{5, {77, 3}}}) +
                                             copies_lines("game.exe", true, true)});
    EXPECT_EQ(copy_of_game("game.exe", copy_kind::last_backup), full("game.bak"));
    EXPECT_FALSE(std::filesystem::exists(untouched_folder())) << "no whole untouched copy";
    EXPECT_TRUE(read_file("game.bak") == before);
    const std::string after_first = read_file("game.exe");
    const std::vector<std::string> told_again = run_import(header + "6,78,x_text.afs\r\n", true);
    EXPECT_EQ(told_again, std::vector<std::string>{imported_box({{6, {78, 3}}}) +
                                                   copies_lines("game.exe", true, false)});
    EXPECT_TRUE(read_file("game.bak") == after_first);
    const std::vector<journal_entry> kept = read_journal(journal_of_game("game.exe"));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::string(kept[0].table.begin(), kept[0].table.end()),
              before.substr(table_offset_of("game.exe"), table_size));
    expect_table({{5, {77, 3}}, {6, {78, 3}}});
}

// An import that changes nothing copies nothing: the copies there are stay
// as they were, and the box says so.
TEST_F(ImportMapBehaviour, NothingChangedNothingCopied) {
    make_older_backup("game.exe", "an older backup");
    EXPECT_EQ(run_import(header + "5,1005,0_text.afs\r\n", true),
              std::vector<std::string>{imported_box({}) + '\n' + texts::copies_as_they_were});
    EXPECT_EQ(read_file("game.bak"), "an older backup");
    EXPECT_FALSE(std::filesystem::exists(journal_of_game("game.exe"))) << "nothing kept";
}

// A cancelled chooser ends the import before anything is done: an older
// backup, perhaps the only copy of the original game, stays as it is.
TEST_F(ImportMapBehaviour, CancelledChooserWritesNothingAndSaysNothing) {
    write_file("game.bak", "the original game");
    // Cancelling yields no box at all, not even an information one. The backup is requested in
    // this first call, so an import that copied the game before opening the chooser would
    // overwrite game.bak.
    EXPECT_TRUE(run_import_of("", true).empty());
    EXPECT_EQ(read_file("game.bak"), "the original game");
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
    EXPECT_TRUE(run_import_of("", false).empty());
    expect_table({});
}

TEST_F(ImportMapBehaviour, UnreadableMapIsAReadError) {
    // A folder can be named in the chooser's answer like a file. It is refused at the open step
    // with its own cause, so the user can tell it from a map that is missing.
    std::filesystem::create_directory("folder.csv");
    EXPECT_EQ(run_import_of("folder.csv", false),
              std::vector<std::string>{"error: " + std::string(texts::map_reading_failed) + "\n" +
                                       failure(texts::steps::open, full("folder.csv"),
                                               texts::causes::not_regular_file)});
    EXPECT_EQ(run_import_of("missing.csv", false),
              std::vector<std::string>{
                  "error: " + std::string(texts::map_reading_failed) + "\n" +
                  failure(texts::steps::open, full("missing.csv"), texts::causes::not_found)});
    expect_table({});
}

// A backup that fails is told as the backup's failure: the map is not at
// fault.
TEST_F(ImportMapBehaviour, FailedBackupWritesNothingToTheExecutable) {
    make_older_backup("game.exe", "older");
    std::filesystem::remove("game.bak");
    // A folder now holds the backup's name, so the failure comes at the step that puts the
    // finished backup in place. That is why the leftover temporary file is checked too.
    std::filesystem::create_directory("game.bak");
    EXPECT_EQ(run_import(header + "5,77,x_text.afs\r\n", true),
              std::vector<std::string>{backup_error_box + "\n" +
                                       failure(texts::steps::replace, full("game.bak"),
                                               texts::causes::not_regular_file)});
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
    // The backup comes before the first write, so its failure must leave the table as it was.
    // Writing first would leave a changed game with no copy to return to.
    expect_table({});
}

// An executable named like its own backup, in the working directory: the
// backup never goes over it, but takes another name.
TEST_F(ImportMapBehaviour, ExecutableNamedLikeItsBackupIsNeverItsBackup) {
    // The backup's usual name is the stem plus .bak, which is now the executable itself. A copy
    // made under that name would collide with the file being imported into.
    std::filesystem::rename("game.exe", "game.bak");
    const std::string before = read_file("game.bak");
    write_file("edit.csv", header + "5,77,x_text.afs\r\n");
    recording_dialogs dialogs("edit.csv");
    import_map("game.bak", true, dialogs);
    const std::filesystem::path backup = copy_of_game("game.bak", copy_kind::last_backup);
    // The substitute name puts the folder's own name in parentheses after the stem, as in "game
    // (folder).bak".
    EXPECT_EQ(backup.filename(), "game (" + dir_.path().filename().string() + ").bak");
    EXPECT_TRUE(read_file(backup) == before);
    // The braces need the outer parentheses: the preprocessor would otherwise split the macro's
    // arguments at the comma inside them.
    EXPECT_EQ(entry_of("game.bak", 5), (chant_entry{77, 3}));
}

TEST_F(ImportMapBehaviour, ExecutableShorterThanItsTableIsNeverWritten) {
    write_file("game.exe", std::string(1000, 'x'));
    // A map without rows needs no write, so the short file is not an error here. The size matters
    // only once there is an entry to put in the table, as in the next call.
    EXPECT_EQ(run_import(header), std::vector<std::string>{imported_box({})});
    EXPECT_EQ(run_import(header + "5,77,x_text.afs\r\n"),
              std::vector<std::string>{"error: " + texts::executable_too_short("game.exe")});
    // Writing at the table's offset past the end would extend the file, so both the content and
    // the length of 1000 bytes must survive.
    EXPECT_EQ(read_file("game.exe"), std::string(1000, 'x'));
}

// A map picked as the game by mistake is named as it is called.
TEST_F(ImportMapBehaviour, AFileTooShortIsNamedAsItIsCalled) {
    // The same file is given as executable and as map. The import gets as far as finding the table
    // missing, and the message must carry this file's name and not a fixed one.
    write_file("edit1.csv", header + "5,77,x_text.afs\r\n");
    recording_dialogs dialogs("edit1.csv");
    import_map("edit1.csv", false, dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"error: " + texts::executable_too_short("edit1.csv")});
}

TEST_F(ImportMapBehaviour, ShortBuildIsWrittenAtItsOwnOffset) {
    // This exact size selects the other table offset. The file has no sample entries, which is why
    // the box gives {0, 0} as the entry before the change.
    make_sized_file("game.exe", short_build_size);
    const std::vector<std::string> told = run_import(header + "1,513,x_text.afs\r\n");
    EXPECT_EQ(told, std::vector<std::string>{"info: " + std::string(texts::map_imported) + '\n' +
                                             texts::entries_changed(1) + '\n' +
                                             change_line({team(1), {0, 0}, {513, 3}}) +
                                             copies_lines("game.exe", false, true)});
    // An entry takes four bytes, two little-endian 16-bit numbers, so the first four belong to
    // team 0 and stay zero. 513 is 0x0201 and is stored as 01 02; index 3 follows as 03 00. The
    // length 8 is passed because the literal contains null characters, at which the string would
    // otherwise end.
    EXPECT_EQ(bytes_at("game.exe", short_build_offset, 8),
              std::string("\0\0\0\0\x01\x02\x03\0", 8));
    EXPECT_EQ(std::filesystem::file_size("game.exe"), short_build_size);
}

TEST_F(ImportMapBehaviour, ExecutableThatCannotBeOpenedForWriting) {
    // The file has to go first, since a folder cannot be created over it.
    std::filesystem::remove("game.exe");
    std::filesystem::create_directory("game.exe");
    EXPECT_EQ(run_import(header + "5,77,x_text.afs\r\n"),
              std::vector<std::string>{
                  write_error_box + "\n" +
                  failure(texts::steps::open, full("game.exe"), texts::causes::not_regular_file)});
    // The import's check opens it before any row is looked at.
    EXPECT_EQ(run_import(header + "5,77\r\n"),
              std::vector<std::string>{
                  write_error_box + "\n" +
                  failure(texts::steps::open, full("game.exe"), texts::causes::not_regular_file)});
}

// Whatever ends the import before a row can be written ends it before the
// backup too: the older backup, perhaps the only copy of the untouched
// game, stays as it was.
struct refusal_case {
    const char* name;
    // Runs inside the test, after the fixture has made game.exe. The cases are built when the
    // suite is registered, before any scratch folder exists, so file work has to wait in here.
    std::function<void()> prepare;
    // The chooser's answer, a relative path resolved in the scratch folder.
    const char* map;
    import_result::ended ends;
};

void PrintTo(const refusal_case& c, std::ostream* os) {
    *os << c.name;
}

class ImportRefusal : public ImportFixture, public ::testing::TestWithParam<refusal_case> {};

TEST_P(ImportRefusal, WritesNoBackupAndKeepsTheOlderOne) {
    // Has to come before the snapshot of game.exe, which must show the executable as the import
    // will find it.
    GetParam().prepare();
    write_file("edit.csv", header + "5,77,x_text.afs\r\n");
    // Written straight to the backup's name, so that the import, run with the backup ticked, has
    // something to lose.
    write_file("game.bak", "the original game");
    const std::string before =
        std::filesystem::is_regular_file("game.exe") ? read_file("game.exe") : std::string();
    recording_dialogs dialogs(GetParam().map);
    const auto ended = import_map("game.exe", true, dialogs);
    // The outcome is checked as well as the box, because cases of different kinds all show a
    // single error box.
    EXPECT_EQ(ended.how, GetParam().ends);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].find(texts::backup_at), std::string::npos) << dialogs.boxes[0];
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(read_file("game.bak"), "the original game");
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
    // An empty snapshot means that game.exe is a folder in this case, and there are no bytes to
    // compare.
    if (!before.empty()) {
        EXPECT_TRUE(read_file("game.exe") == before);
    }
}

// Each case spoils one thing and leaves the rest usable. The missing map needs no preparation,
// since missing.csv is never made, and the two cases that spoil the executable use the valid
// edit.csv.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ImportRefusal,
    ::testing::Values(refusal_case{"missing_map", [] {}, "missing.csv",
                                   import_result::ended::map_unreadable},
                      refusal_case{"map_that_is_a_folder",
                                   [] { std::filesystem::create_directory("folder.csv"); },
                                   "folder.csv", import_result::ended::map_unreadable},
                      refusal_case{"executable_that_is_a_folder",
                                   [] {
                                       std::filesystem::remove("game.exe");
                                       std::filesystem::create_directory("game.exe");
                                   },
                                   "edit.csv", import_result::ended::write_failed},
                      refusal_case{"executable_shorter_than_its_table",
                                   [] { write_file("game.exe", std::string(1000, 'x')); },
                                   "edit.csv", import_result::ended::table_missing}),
    testing::case_name);

// A map that would be written otherwise than it seems to say is asked about
// first, with what was found and what importing anyway would do.
class ImportQuestion : public ImportFixture, public ::testing::Test {
  protected:
    const std::string surprising =
        "5,77,x_text.afs\r\n6,78, "
        "x_text.afs\r\n7,79,x_text.afs\r\n221,1,x_text.afs\r\n8,80,x_text.afs\r\n";
    // What the check finds in it, as the question says it.
    std::string question() const {
        const std::string stop = texts::findings::stops_at(
                                     4, texts::rows::out_of_range("Team ID", "221", last_team_id)) +
                                 ' ' + texts::findings::rows_above(2) +
                                 texts::findings::rows_below(1);
        // The findings are compared as one text, so their order matters: header first, then
        // labels, then the stopping row, with the question last.
        return std::string(texts::findings::intro) + '\n' + texts::findings::header_unnamed + '\n' +
               texts::findings::inexact_labels(texts::findings::lines({2}, 1), 1,
                                               "0_sound.afs, 0_text.afs, x_sound.afs, x_text.afs",
                                               "0_sound.afs") +
               '\n' + stop + '\n' + texts::findings::question;
    }
};

TEST_F(ImportQuestion, NoWritesNothingAndSaysNothingMore) {
    write_file("game.bak", "the original game");
    write_file("edit.csv", surprising);
    recording_dialogs dialogs("edit.csv");
    dialogs.answer = false;
    // Declining has its own outcome, distinct from a failure, and no box follows it. The backup is
    // ticked, yet the older game.bak must survive, so the copy may be made only after a yes.
    EXPECT_EQ(import_map("game.exe", true, dialogs).how, import_result::ended::declined);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{question()});
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(read_file("game.bak"), "the original game");
    expect_table({});
}

// Yes: the backup, then the rows as the map reads, up to the row that
// stops the import; the box says where the backup is, and where the
// untouched game is kept.
TEST_F(ImportQuestion, YesImportsAsTheMapReads) {
    const std::string before = read_file("game.exe");
    make_older_backup("game.exe", "an older backup");
    write_file("edit.csv", surprising);
    recording_dialogs dialogs("edit.csv");
    import_map("game.exe", true, dialogs);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{question()});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].rfind("error: " + texts::import_stopped_at(4), 0), 0u);
    const std::string copies = copies_lines("game.exe", true, true);
    EXPECT_EQ(dialogs.boxes[0].substr(dialogs.boxes[0].size() - copies.size()), copies);
    EXPECT_TRUE(read_file("game.bak") == before);
    expect_table({{6, {78, 0}}, {7, {79, 3}}});
}

TEST_F(ImportQuestion, CleanMapAsksNothing) {
    recording_dialogs dialogs;
    create_map("game.exe", dialogs);
    // The added row is the second one for team 5 and wins over the exported one. A repeated team
    // is not in itself a reason to ask.
    write_file("edit.csv", read_file("game chants map.csv") + "5,77,x_text.afs\r\n");
    const std::vector<std::string> told = run_import_of("edit.csv", false);
    EXPECT_EQ(told, std::vector<std::string>{imported_box({{5, {77, 3}}}) +
                                             copies_lines("game.exe", false, true)});
    EXPECT_TRUE(questions_.empty());
    expect_table({{5, {77, 3}}});
}

// The import writes the plan that was asked about, never reading the map
// again: whatever happens to the files while the question is up.
class ImportWhileAsked : public ImportFixture, public ::testing::Test {
  protected:
    // A map with a surprise (an unknown label), so that it is asked about.
    ImportWhileAsked() { write_file("edit.csv", header + "1,111,x_text.afs\r\n2,222,X\r\n"); }
    // The callback stands in for the user: it runs `meanwhile` when the check is done and nothing
    // has been written yet, then answers yes. It is reached only if the map gives cause for a
    // question, so an edit.csv without a finding would make these tests meaningless.
    import_result import_while(const std::function<void()>& meanwhile) {
        return import_map_file("game.exe", false, "edit.csv", [&](const checked_import&) {
            meanwhile();
            return true;
        });
    }
};

TEST_F(ImportWhileAsked, MapSavedAgainIsNotReadAgain) {
    const auto ended = import_while(
        [] { write_file("edit.csv", header + "1,9,0_text.afs\r\n3,9,0_text.afs\r\n"); });
    EXPECT_EQ(ended.how, import_result::ended::imported);
    EXPECT_EQ(ended.changes.size(), 2u);
    // These are the rows of the first edit.csv. Had the map been read again, team 1 would be {9,
    // 1}, team 3 would have changed and team 2 would be as before.
    expect_table({{1, {111, 3}}, {2, {222, 0}}});
}

TEST_F(ImportWhileAsked, ExecutableRemovedIsAWriteFailureAndNotMadeAgain) {
    const auto ended = import_while([] { std::filesystem::rename("game.exe", "moved.exe"); });
    EXPECT_EQ(ended.how, import_result::ended::write_failed);
    // Stops the test here if there is no failure to look into, since the next lines dereference
    // it.
    ASSERT_TRUE(ended.failure);
    EXPECT_EQ(ended.failure->step(), system::file_step::open);
    EXPECT_EQ(ended.failure->cause(), system::failure_cause::not_found);
    // Opening with a mode that creates files would leave a new game.exe holding little more than
    // the two entries.
    EXPECT_FALSE(std::filesystem::exists("game.exe")) << "the import must not create it";
    EXPECT_EQ(entry_of("moved.exe", 1), sample_entry(1));
}

TEST_F(ImportWhileAsked, ExecutableReplacedIsWrittenAtItsOwnOffset) {
    const auto ended = import_while([] {
        std::filesystem::rename("game.exe", "old.exe");
        // The new file has the other size, so its table lies at another offset than the one seen
        // by the check. The offset has to be worked out again from the file that is written.
        make_executable("game.exe", short_build_size);
    });
    EXPECT_EQ(ended.how, import_result::ended::imported);
    EXPECT_EQ(entry_of("game.exe", 1), (chant_entry{111, 3}));
    // The renamed original must be untouched, which shows that the write followed the name and not
    // the file that was checked.
    EXPECT_EQ(entry_of("old.exe", 1), sample_entry(1));
    EXPECT_EQ(std::filesystem::file_size("game.exe"), short_build_size);
}

TEST_F(ImportWhileAsked, ExecutableCutShortIsNeverLengthened) {
    // 5000 bytes end before the table. The check passed on the full file, so the size must be
    // tested again at the moment of writing, or the write would stretch the file.
    const auto ended = import_while([] { std::filesystem::resize_file("game.exe", 5000); });
    EXPECT_EQ(ended.how, import_result::ended::table_missing);
    EXPECT_EQ(std::filesystem::file_size("game.exe"), 5000u);
}

// Another writer changed the game while the question was up: what is
// written is decided from the table found once the game is held. A row that
// sets an entry as it first was writes it again; an entry no row sets keeps
// what the other writer gave it.
TEST_F(ImportWhileAsked, ExecutableWrittenMeanwhileIsPlannedAgain) {
    write_file("edit.csv", header + "1,111,x_text.afs\r\n2,222,X\r\n3,1003,x_text.afs\r\n");
    const std::uint64_t offset = table_offset_of("game.exe");
    const auto ended = import_while([&] {
        put_entry("game.exe", offset, 3, 7, 0);
        put_entry("game.exe", offset, 9, 8, 1);
    });
    EXPECT_EQ(ended.how, import_result::ended::imported);
    expect_table({{1, {111, 3}}, {2, {222, 0}}, {3, {1003, 3}}, {9, {8, 1}}});
    ASSERT_EQ(ended.changes.size(), 3u);
    EXPECT_EQ(ended.changes[2].before, (chant_entry{7, 0}));
}

// A table that no longer looks like the game's once it is held is asked
// about again: No writes nothing.
TEST_F(ImportWhileAsked, ExecutableThatNoLongerLooksLikeTheGameIsAskedAgain) {
    const std::uint64_t offset = table_offset_of("game.exe");
    int asked = 0;
    const auto ended = import_map_file("game.exe", false, "edit.csv", [&](const checked_import&) {
        if (++asked == 1) {
            for (int t = 0; t < team_count; ++t) {
                put_entry("game.exe", offset, t, 5, 9);
            }
            return true;
        }
        return false;
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ended.how, import_result::ended::declined);
    EXPECT_EQ(entry_of("game.exe", 1), (chant_entry{5, 9}));
}

// A map that stops part-way, whose executable then fails: the import ends
// as the failure, with no word of a stop it never reached.
TEST_F(ImportWhileAsked, AFailureBeforeTheStopIsToldAloneByTheResult) {
    write_file("edit.csv", header + "1,111,x_text.afs\r\nx,1,x_text.afs\r\n");
    const std::pair<std::function<void()>, import_result::ended> failures[] = {
        {[] { std::filesystem::remove("game.exe"); }, import_result::ended::write_failed},
        {[] { std::filesystem::resize_file("game.exe", 5000); },
         import_result::ended::table_missing},
    };
    for (const auto& [meanwhile, ends] : failures) {
        make_executable("game.exe");
        const import_result ended = import_while(meanwhile);
        EXPECT_EQ(ended.how, ends);
        EXPECT_FALSE(ended.stop);
    }
}

// A row-number column in front, as spreadsheets and data tools add it: the
// header says where the columns are, the question says so, and Yes imports
// them from there.
TEST_F(ImportQuestion, ColumnsAreReadWhereTheHeaderNamesThem) {
    // Read by position, the first row would mean team 1, BIN ID 5 and the label "77". Read by the
    // header it means team 5, BIN ID 77 and x_text.afs.
    write_file("edit.csv",
               "N\u00ba,Team ID,BIN ID,AFS FILE\r\n1,5,77,x_text.afs\r\n2,6,78,x_sound.afs\r\n");
    recording_dialogs dialogs("edit.csv");
    import_map("game.exe", false, dialogs);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{std::string(texts::findings::intro) + '\n' +
                                       texts::findings::columns_moved("2, 3 y 4") + '\n' +
                                       texts::findings::question});
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{imported_box({{5, {77, 3}}, {6, {78, 2}}}) +
                                                      copies_lines("game.exe", false, true)});
    expect_table({{5, {77, 3}}, {6, {78, 2}}});
}

// A file that is not the game (random bytes, or another build whose table
// lies elsewhere) is asked about before anything is written.
TEST_F(ImportQuestion, ExecutableThatIsNotTheGameIsAskedAbout) {
    for (int t = 0; t < team_count; ++t) {
        put_entry("game.exe", other_build_offset, t, 1, static_cast<std::uint16_t>(t % 3 ? 9 : 1));
    }
    const std::string before = read_file("game.exe");
    write_file("edit.csv", header + "5,77,x_text.afs\r\n");
    recording_dialogs dialogs("edit.csv");
    dialogs.answer = false;
    EXPECT_EQ(import_map("game.exe", true, dialogs).how, import_result::ended::declined);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{
                  std::string(texts::findings::intro) + '\n' +
                  texts::findings::unlikely_table("game.exe", 147, other_build_offset) +
                  texts::findings::likely_table_at(short_build_offset) + '\n' +
                  texts::findings::question});
    EXPECT_TRUE(read_file("game.exe") == before);
    EXPECT_FALSE(std::filesystem::exists("game.bak"));
}

#ifndef _WIN32
// As root every file is writable, so the import runs in a child that has
// given up root for an unprivileged user.
// The player may write the folder and the older backup, not the game: the
// import is refused before the backup replaces the older one.
TEST_F(ImportMapBehaviour, ExecutableNotWritableForTheUser) {
    write_file("edit.csv", header + "5,77,x_text.afs\r\n6,78,x_text.afs\r\n");
    write_file("game.bak", "the original game");
    const std::string before = read_file("game.exe");
    std::filesystem::permissions(".", std::filesystem::perms::all);
    ASSERT_EQ(chown("game.bak", 65534, 65534), 0);
    // A map that changes nothing needs no writing: it is imported.
    write_file("same.csv", header + "5,1005,0_text.afs\r\n");
    const child_result child = run_in_child(become_unprivileged, [] {
        recording_dialogs dialogs("edit.csv");
        dialogs.answers.push_back("same.csv");
        import_map("game.exe", true, dialogs);
        import_map("game.exe", true, dialogs);
        return dialogs.boxes.size() == 2 ? dialogs.boxes[0] + '|' + dialogs.boxes[1]
                                         : "not two boxes";
    });
    if (child.how == child_result::ended::could_not_prepare) {
        GTEST_SKIP() << "cannot drop privileges here";
    }
    ASSERT_EQ(child.how, child_result::ended::ran);
    EXPECT_EQ(child.text,
              write_error_box + "\n" +
                  failure(texts::steps::open, full("game.exe"), texts::causes::access_denied) +
                  '|' + imported_box({}) + '\n' + texts::copies_as_they_were);
    EXPECT_TRUE(read_file("game.exe") == before);
    EXPECT_EQ(read_file("game.bak"), "the original game");
}
#endif

struct preview_case {
    const char* name;
    std::string map;
    // The preview and the import report their ends in separate enumerations, so a case has to
    // state both. The pairs agree: complete goes with imported, and stopped with stopped.
    check_result::ended preview_ends;
    import_result::ended import_ends;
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
    // Must run before the import, which changes the table that the preview compares the map with.
    const checked_import preview = preview_import("game.exe", "edit.csv");
    const chant_table before = table_of("game.exe");
    // import_anyway answers yes to any question, so the import goes as far as the map allows,
    // which is what the preview claims to foresee.
    const auto imported = import_map_file("game.exe", false, "edit.csv", import_anyway);

    EXPECT_EQ(preview.result.how, GetParam().preview_ends);
    EXPECT_EQ(imported.how, GetParam().import_ends);
    // Once both are known to have a stop or both to lack one, testing the import's alone is enough
    // to dereference the two.
    ASSERT_EQ(preview.result.stop.has_value(), imported.stop.has_value());
    if (imported.stop) {
        EXPECT_EQ(preview.result.stop->row.line(), imported.stop->row.line());
        EXPECT_EQ(preview.result.stop->row.what_is_wrong(), imported.stop->row.what_is_wrong());
        EXPECT_EQ(preview.result.stop->rows_applied, imported.stop->rows_applied);
        EXPECT_EQ(preview.result.stop->rows_left, imported.stop->rows_left);
    }
    // The changes are laid over the old table and the whole result is compared with the file. A
    // change the preview missed fails here, and so does one it announced that never happened.
    chant_table predicted = before;
    for (const entry_change& change : preview.plan.changes()) {
        EXPECT_EQ(change.before, before[change.team.value()]);
        predicted[change.team.value()] = change.after;
    }
    EXPECT_EQ(table_of("game.exe"), predicted);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ImportPreview,
    ::testing::Values(
        preview_case{"unchanged_rows_are_not_changes", header + "1,1001,0_text.afs\r\n",
                     check_result::ended::complete, import_result::ended::imported},
        preview_case{"changes_and_repeats",
                     header + "1,5,x_text.afs\r\n2,6,\r\n1,1001,0_text.afs\r\n",
                     check_result::ended::complete, import_result::ended::imported},
        preview_case{"stops_at_a_blank_line", header + "1,5,x_text.afs\r\n\r\n2,6,\r\n",
                     check_result::ended::stopped, import_result::ended::stopped},
        preview_case{"stops_at_a_bad_team", header + "1,5,\r\n300,6,\r\n2,6,\r\n",
                     check_result::ended::stopped, import_result::ended::stopped},
        preview_case{"stops_at_a_bad_bin", header + "1,5,\r\n2,65536,\r\n3,6,\r\n",
                     check_result::ended::stopped, import_result::ended::stopped},
        preview_case{"empty_map", "", check_result::ended::stopped, import_result::ended::stopped},
        preview_case{"blank_lines_at_the_end", header + "1,5,x_text.afs\r\n\r\n \t\r\n\x1a",
                     check_result::ended::complete, import_result::ended::imported}),
    testing::case_name);

struct unreadable_case {
    const char* name;
    const char* exe;
    const char* map;
    check_result::ended ends;
};

class ImportPreviewStops : public ::testing::TestWithParam<unreadable_case> {};

// The good and the bad files are made for all the cases alike, and the parameter picks the pair to
// preview. gone.exe is the one name that is never created.
TEST_P(ImportPreviewStops, OnFilesThatCannotBeRead) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("tiny.exe", "MZ");
    write_file("edit.csv", header + "1,5,\r\n");
    std::filesystem::create_directory("folder.csv");
    const checked_import preview = preview_import(GetParam().exe, GetParam().map);
    EXPECT_EQ(preview.result.how, GetParam().ends);
    // The result carries the path it was given even when that file could not be read, so a message
    // can still name it.
    EXPECT_EQ(preview.result.executable, GetParam().exe);
    // When a file cannot be read there is nothing to compare, and the plan must be empty. For an
    // executable too short for its table the test makes no demand on the plan.
    if (GetParam().ends != check_result::ended::table_missing) {
        EXPECT_TRUE(preview.plan.changes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportPreviewStops,
    ::testing::Values(unreadable_case{"missing_executable", "gone.exe", "edit.csv",
                                      check_result::ended::executable_unreadable},
                      unreadable_case{"unreadable_map", "game.exe", "folder.csv",
                                      check_result::ended::map_unreadable},
                      unreadable_case{"short_executable", "tiny.exe", "edit.csv",
                                      check_result::ended::table_missing}),
    testing::case_name);

}  // namespace
}  // namespace tarvolo
