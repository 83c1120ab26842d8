#include "tarvolo/app/map_export.hpp"
#include "tarvolo/system/paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_format.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

std::string expected_map(const chant_table& table) {
    std::string map = "Team ID,BIN ID,AFS FILE\r\n";
    for (int t = 0; t < team_count; ++t) {
        map += std::to_string(t) + ',' + std::to_string(table[t].bin_id) + ',' +
               std::string(archive_label(table[t].archive_index)) + "\r\n";
    }
    return map;
}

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
    std::filesystem::create_directory("games");
    make_executable("games/Tarvolo.exe", GetParam());
    create_map(dir_.path() / "games" / "Tarvolo.exe", dialogs_);
    EXPECT_EQ(dialogs_.boxes,
              std::vector<std::string>{"info: " + std::string(texts::map_created) + "\n" +
                                       system::utf8(dir_.path() / "Tarvolo chants map.csv")});
    EXPECT_EQ(read_file("Tarvolo chants map.csv"), expected_map(sample_table()));
    EXPECT_FALSE(std::filesystem::exists("games/Tarvolo chants map.csv"));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, CreateMap,
                         ::testing::Values(short_build_size, short_build_size + 1,
                                           short_build_size - 1));

TEST(CreateMapLabels, IndexesAboveThreeGetAnEmptyLabel) {
    scratch_dir dir;
    recording_dialogs dialogs;
    make_executable("game.exe");
    const std::uint64_t offset = table_offset_of("game.exe");
    put_entry("game.exe", offset, 5, 65535, 4);
    put_entry("game.exe", offset, 6, 0, 65535);
    create_map("game.exe", dialogs);
    const std::string map = read_file("game chants map.csv");
    EXPECT_NE(map.find("\r\n5,65535,\r\n6,0,\r\n7,"), std::string::npos);
}

TEST(CreateMapShortFile, ExportsZeros) {
    scratch_dir dir;
    recording_dialogs dialogs;
    write_file("tiny.exe", "MZ");
    create_map("tiny.exe", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"info: " + std::string(texts::map_created) + "\n" +
                                       system::utf8(dir.path() / "tiny chants map.csv") + "\n" +
                                       texts::too_short_to_be_the_game("tiny.exe")});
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
    std::filesystem::create_directory("game chants map.csv");
    create_map("game.exe", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"error: " + std::string(texts::map_creation_failed) + "\n" +
                                       failure(texts::steps::replace, full("game chants map.csv"),
                                               texts::causes::not_regular_file)});
    EXPECT_FALSE(std::filesystem::exists("game chants map.csv.tmp"));
}

// The temporary file is the tool's own affair: a failure on it, here one
// left as a folder that cannot be removed, names the map the user knows.
TEST(CreateMapFailures, NamesTheMapNeverItsTemporaryFile) {
    scratch_dir dir;
    recording_dialogs dialogs;
    make_executable("game.exe");
    std::filesystem::create_directories("game chants map.csv.tmp/inside");
    create_map("game.exe", dialogs);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].rfind("error: " + std::string(texts::map_creation_failed) + "\n" +
                                         texts::could_not + texts::steps::write + " \"" +
                                         full("game chants map.csv") + "\"",
                                     0),
              0u)
        << dialogs.boxes[0];
    EXPECT_EQ(dialogs.boxes[0].find(".tmp"), std::string::npos) << dialogs.boxes[0];
}

#ifndef _WIN32
// A map the player keeps elsewhere, reached by a link at the map's name, is
// written where the link leads; the link stays. A file there that is no
// map is asked about first: No leaves it as it was.
TEST(CreateMapLinks, MapReachedByALinkIsWrittenWhereItLeads) {
    scratch_dir dir;
    make_executable("game.exe");
    std::filesystem::create_directory("mapas");
    write_file("mapas/mine.csv", "not a map");
    std::filesystem::create_symlink("mapas/mine.csv", "game chants map.csv");
    for (const bool yes : {false, true}) {
        recording_dialogs dialogs;
        dialogs.answer = yes;
        create_map("game.exe", dialogs);
        EXPECT_EQ(dialogs.questions.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_symlink("game chants map.csv"));
        EXPECT_EQ(read_file("mapas/mine.csv"), yes ? expected_map(sample_table()) : "not a map");
    }
}

// A map the player set to be read by no one else, or that belongs to the
// player when root exports it, keeps that.
TEST(CreateMapSettings, KeepsTheMapsModeAndOwner) {
    scratch_dir dir;
    make_executable("game.exe");
    recording_dialogs dialogs;
    create_map("game.exe", dialogs);
    std::filesystem::permissions("game chants map.csv", std::filesystem::perms(0600));
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown("game chants map.csv", 65534, 65534), 0);
    }
    create_map("game.exe", dialogs);
    struct stat info {};
    ASSERT_EQ(stat("game chants map.csv", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
}
#endif

// A map in the export's place that holds edits, or whose rows cannot each
// be told by a Team ID, is not replaced unasked: the question names it, by
// its full path, and the lines that the table does not hold (or why its
// rows cannot be matched); No keeps every byte of it. A map whose rows each
// name a team is written again in its own order, with its separator, the
// teams it lacks after its rows.
struct replace_case {
    const char* name;
    std::string map;                 // "" for none; "<export>" for the map the export writes
    std::vector<std::size_t> lines;  // the lines asked about; none: no question
    bool unmatched;                  // asked about because its rows cannot be matched
};

void PrintTo(const replace_case& c, std::ostream* os) {
    *os << c.name;
}

class CreateMapOverAMap : public ::testing::TestWithParam<replace_case> {
  protected:
    void SetUp() override {
        make_executable("game.exe");
        const std::uint64_t offset = table_offset_of("game.exe");
        put_entry("game.exe", offset, 200, 4242, 7);  // an index with no label
        exported_ = expected_map(table_of("game.exe"));
        if (GetParam().map == "<export>") {
            write_file("game chants map.csv", exported_);
        } else if (!GetParam().map.empty()) {
            write_file("game chants map.csv", GetParam().map);
        }
    }
    std::string question() const {
        line_list lines;
        for (std::size_t line : GetParam().lines) {
            lines.add(line);
        }
        return replace_question({full("game chants map.csv"), lines, GetParam().unmatched},
                                "game.exe");
    }
    scratch_dir dir_;
    std::string exported_;
};

TEST_P(CreateMapOverAMap, AsksBeforeEditsAreLost) {
    const replace_case& c = GetParam();
    for (bool yes : {false, true}) {
        const std::string before =
            std::filesystem::exists("game chants map.csv") ? read_file("game chants map.csv") : "";
        recording_dialogs dialogs;
        dialogs.answer = yes;
        const auto ended = create_map("game.exe", dialogs);
        if (c.lines.empty() && !c.unmatched) {
            EXPECT_TRUE(dialogs.questions.empty());
            EXPECT_EQ(ended.how, export_result::ended::created);
            EXPECT_EQ(read_file("game chants map.csv"), exported_);
            return;
        }
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{question()});
        if (!yes) {
            EXPECT_EQ(ended.how, export_result::ended::map_kept);
            EXPECT_EQ(read_file("game chants map.csv"), before);
        } else {
            EXPECT_EQ(ended.how, export_result::ended::created);
            EXPECT_EQ(read_file("game chants map.csv"), exported_);
        }
    }
}

const std::string edited = "Team ID,BIN ID,AFS FILE\r\n0,1000,0_sound.afs\r\n5,77,x_text.afs\r\n";

INSTANTIATE_TEST_SUITE_P(
    Maps, CreateMapOverAMap,
    ::testing::Values(
        replace_case{"none", "", {}, false}, replace_case{"the_same_export", "<export>", {}, false},
        replace_case{"header_only", "Team ID,BIN ID,AFS FILE\r\n", {}, false},
        replace_case{"empty", "\xEF\xBB\xBF", {}, false},
        replace_case{"rows_the_table_holds",
                     "Team ID,BIN ID,AFS FILE\r\n3,1003,x_text.afs\r\n200,4242,\r\n",
                     {},
                     false},
        replace_case{"rows_without_a_header", "h\r\n3,1003,x_text.afs\r\n", {}, true},
        replace_case{"one_edit", edited, {3}, false},
        replace_case{"edits_in_a_semicolon_map",
                     "Team ID;BIN ID;AFS FILE\r\n9;1;0_text.afs\r\n7;2;0_text.afs\r\n",
                     {2, 3},
                     false},
        replace_case{"a_team_twice", edited + "5,70000,\r\n", {3, 4}, true},
        replace_case{"a_blank_line_between_rows",
                     "Team ID,BIN ID,AFS FILE\r\n0,1000,0_sound.afs\r\n\r\n1,1001,0_text.afs\r\n",
                     {3},
                     true},
        replace_case{"seven_edits_without_a_header",
                     "h\n1,1,\n2,1,\n3,1,\n4,1,\n5,1,\n6,1,\n7,1,\n",
                     {2, 3, 4, 5, 6, 7, 8},
                     true}),
    testing::case_name);

// The columns a player added (a team's name, notes) and their header stay
// where they stood, byte for byte, whatever quotes they wear; only the
// three columns are written again.
TEST(CreateMapOverAMap, KeepsTheColumnsThePlayerAdded) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string mine =
        "\xEF\xBB\xBF"
        "Equipo;Team ID;BIN ID;AFS FILE;Notas\r\n"
        "\"Atl\xC3\xA9tico; B\";1;1001;0_text.afs;\r\n"
        "Real \"Club\";0;1000;0_sound.afs;ver \"\"otro\"\"\r\n"
        "\"Sin\r\nnotas\";2;1002;x_sound.afs\r\n";
    write_file("game chants map.csv", mine);
    recording_dialogs dialogs;
    EXPECT_EQ(create_map("game.exe", dialogs).how, export_result::ended::created);
    EXPECT_TRUE(dialogs.questions.empty());
    std::string expected =
        "\xEF\xBB\xBF"
        "Equipo;Team ID;BIN ID;AFS FILE;Notas\r\n"
        "\"Atl\xC3\xA9tico; B\";1;1001;0_text.afs;\r\n"
        "Real \"Club\";0;1000;0_sound.afs;ver \"\"otro\"\"\r\n"
        "\"Sin\r\nnotas\";2;1002;x_sound.afs\r\n";
    for (int t = 3; t < team_count; ++t) {
        const chant_entry entry = sample_entry(t);
        expected += ";" + std::to_string(t) + ";" + std::to_string(entry.bin_id) + ";" +
                    std::string(archive_label(entry.archive_index)) + ";\r\n";
    }
    EXPECT_EQ(read_file("game chants map.csv"), expected);
    // Exported again, a name filled once survives, and the entries follow
    // the table.
    put_entry("game.exe", table_offset_of("game.exe"), 1, 7, 3);
    EXPECT_EQ(create_map("game.exe", dialogs).how, export_result::ended::created);
    const std::string again = read_file("game chants map.csv");
    EXPECT_NE(again.find("\"Atl\xC3\xA9tico; B\";1;7;x_text.afs;\r\n"), std::string::npos);
}

// A map with a note beside an edit is asked about; Yes writes the table's
// entries and keeps the note.
TEST(CreateMapOverAMap, AnEditBesideANoteIsAskedAboutAndTheNoteKept) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("game chants map.csv", "Team ID,BIN ID,AFS FILE,Nota\r\n5,77,x_text.afs,mejor\r\n");
    recording_dialogs dialogs;
    create_map("game.exe", dialogs);
    line_list lines;
    lines.add(2);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{replace_question(
                                     {full("game chants map.csv"), lines, false}, "game.exe")});
    EXPECT_EQ(read_file("game chants map.csv").substr(0, 55),
              "Team ID,BIN ID,AFS FILE,Nota\r\n5,1005,0_text.afs,mejor\r\n");
}

// No keeps the edited map, and offers the other way: a save chooser in the
// working folder, the map's name with the first free number proposed; the
// name chosen gets the new map. A cancel writes nothing.
TEST(CreateMapOverAMap, NoOffersAnotherName) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("game chants map.csv", edited);
    write_file("game chants map 2.csv", "taken");
    for (const char* chosen : {"", "mine.csv"}) {
        recording_dialogs dialogs;
        dialogs.answer = false;
        if (*chosen) {
            dialogs.save_answers = {full(chosen)};
        }
        const auto ended = create_map("game.exe", dialogs);
        ASSERT_EQ(dialogs.save_requests.size(), 1u);
        EXPECT_EQ(dialogs.save_requests[0].proposed_name, "game chants map 3.csv");
        EXPECT_EQ(dialogs.save_requests[0].start_folder, ".");
        EXPECT_EQ(dialogs.save_requests[0].title, texts::other_map_chooser_title);
        EXPECT_EQ(read_file("game chants map.csv"), edited);
        if (!*chosen) {
            EXPECT_EQ(ended.how, export_result::ended::map_kept);
            EXPECT_TRUE(dialogs.boxes.empty());
            continue;
        }
        EXPECT_EQ(ended.how, export_result::ended::created);
        EXPECT_EQ(read_file(chosen), expected_map(sample_table()));
        EXPECT_EQ(dialogs.boxes,
                  std::vector<std::string>{"info: " + std::string(texts::map_created) + "\n" +
                                           full(chosen)});
        EXPECT_EQ(dialogs.files_told, std::vector<std::filesystem::path>{full(chosen)});
    }
}

TEST(CreateMapOverAMap, QuestionNamesTheMapAndTheLines) {
    line_list lines;
    for (std::size_t line : {7, 9, 10, 11, 12, 13, 14, 15}) {
        lines.add(line);
    }
    EXPECT_EQ(
        replace_question({"/home/ana/Tarvolo chants map.csv", lines, false}, "/juegos/Tarvolo.exe"),
        "\u00ab/home/ana/Tarvolo chants map.csv\u00bb tiene cambios que no est\u00e1n en "
        "Tarvolo.exe (l\u00edneas 7, 9, 10, 11, 12 y 3 m\u00e1s (8 en total)). "
        "\u00bfReemplazarlo con la tabla de Tarvolo.exe?");
}

// The backup shares the executable's stem, and so the map's name: the map
// edited for the game is not lost to an export of its backup either.
TEST(CreateMapOverAMap, OfTheBackupAsksToo) {
    scratch_dir dir;
    make_executable("game.bak");
    write_file("game chants map.csv", edited);
    recording_dialogs dialogs;
    dialogs.answer = false;
    EXPECT_EQ(create_map("game.bak", dialogs).how, export_result::ended::map_kept);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(read_file("game chants map.csv"), edited);
}

// An executable whose table does not look like the game's is exported all
// the same, and the box says so.
TEST(CreateMapOfAnotherFile, SaysItDoesNotLookLikeTheGame) {
    scratch_dir dir;
    make_executable("other.exe");
    for (int t = 0; t < team_count; ++t) {
        put_entry("other.exe", other_build_offset, t, 1, static_cast<std::uint16_t>(t < 2 ? 0 : 9));
    }
    recording_dialogs dialogs;
    create_map("other.exe", dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{
                  "info: " + std::string(texts::map_created) + "\n" + full("other chants map.csv") +
                  "\n" + texts::findings::unlikely_table("other.exe", 219, other_build_offset) +
                  texts::findings::likely_table_at(short_build_offset)});
}

}  // namespace
}  // namespace tarvolo
