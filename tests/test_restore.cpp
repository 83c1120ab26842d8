#include "tarvolo/app/restore.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tarvolo/app/messages.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

const std::string game = "the game as it was, byte by byte";
const std::string changed = "the game as the import left it!!";
const std::string other = "another build";
const std::string larger = "a copy of another build, longer than this game is";

// The backup of the game as it is now, as an import keeps it.
void keep_copies_of(const std::filesystem::path& exe) {
    keep_backup(system::file::open_existing(exe, system::file::access::read), places_here());
}

// Which copy is put back, and how it ends: the game's last backup by
// default, any copy named, and nothing written where it is missing, of
// another size or another game (unless forced) or the executable itself.
struct restore_case {
    const char* name;
    // Makes the copies there are, the game still holding `game`.
    std::function<void()> copies;
    std::filesystem::path named;  // empty for the default
    // Overrides both grounds for refusal, a different size and a record naming another game. No
    // case here uses it on a missing copy or on the executable itself.
    bool force;
    restore_result::ended ends;
    // When true the executable must end with the copy's bytes, when false with the bytes of
    // changed. It is kept apart from ends so that a case checks the file as well as the reported
    // result.
    bool restored;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// the parameter would be printed as raw bytes.
void PrintTo(const restore_case& c, std::ostream* os) {
    *os << c.name;
}

class Restore : public ::testing::TestWithParam<restore_case> {
  protected:
    scratch_dir dir_;
};

TEST_P(Restore, PutsTheCopyBackOrNothing) {
    const restore_case& c = GetParam();
    // The order makes the scenario: copies() must see the original bytes, and the executable
    // changes only afterwards. If changed were written first, the copies would hold it too and a
    // restore could not be told from doing nothing.
    write_file("Tarvolo.exe", game);
    c.copies();
    write_file("Tarvolo.exe", changed);
    // An empty name means the default, which for this executable is Tarvolo.bak in the working
    // folder. The test works it out for itself so that the path reported in ended.copy has
    // something to be compared with.
    const std::filesystem::path expected_copy =
        c.named.empty() ? std::filesystem::path("Tarvolo.bak") : c.named;
    const bool copy_there = std::filesystem::exists(expected_copy);
    // Read before the restore, so the later comparisons use what the copy held beforehand. For
    // the_executable_itself the copy is the game, so this is changed, and the final check still
    // expects changed.
    const std::string copy_bytes = copy_there ? read_file(expected_copy) : "";
    const auto ended = restore_executable("Tarvolo.exe", c.named, c.force, places_here());
    EXPECT_EQ(ended.how, c.ends);
    EXPECT_EQ(read_file("Tarvolo.exe"), c.restored ? copy_bytes : changed);
    EXPECT_EQ(ended.copy, system::full_path(expected_copy));
    // Holds for refusals and failures as well as successes: no temporary file may be left beside
    // the game.
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.exe.tmp"));
    if (copy_there) {
        EXPECT_EQ(read_file(expected_copy), copy_bytes) << "the copy stays as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, Restore,
    ::testing::Values(
        restore_case{"the_last_backup", [] { keep_copies_of("Tarvolo.exe"); }, "", false,
                     restore_result::ended::restored, true},
        restore_case{"an_earlier_versions_untouched_copy",
                     [] { make_earlier_untouched_copy("Tarvolo.exe", "player"); },
                     "player/Tarvolo original.bak", false, restore_result::ended::restored, true},
        restore_case{"an_earlier_versions_copy", [] { write_file("Tarvolo.bak", game); }, "", false,
                     restore_result::ended::restored, true},
        restore_case{"missing", [] {}, "", false, restore_result::ended::failed, false},
        restore_case{"missing_named", [] {}, "Tarvolo original.bak", false,
                     restore_result::ended::failed, false},
        restore_case{"another_size", [] { write_file("Tarvolo.bak", other); }, "", false,
                     restore_result::ended::refused, false},
        restore_case{"another_size_forced", [] { write_file("Tarvolo.bak", other); }, "", true,
                     restore_result::ended::restored, true},
        restore_case{"larger", [] { write_file("Tarvolo.bak", larger); }, "", false,
                     restore_result::ended::refused, false},
        restore_case{"larger_forced", [] { write_file("Tarvolo.bak", larger); }, "", true,
                     restore_result::ended::restored, true},
        restore_case{"another_games_copy",
                     [] {
                         std::filesystem::create_directory("b");
                         write_file("b/Tarvolo.exe", changed);
                         keep_copies_of("b/Tarvolo.exe");
                     },
                     "Tarvolo.bak", false, restore_result::ended::refused, false},
        restore_case{"another_games_copy_forced",
                     [] {
                         std::filesystem::create_directory("b");
                         write_file("b/Tarvolo.exe", other);
                         keep_copies_of("b/Tarvolo.exe");
                     },
                     "Tarvolo.bak", true, restore_result::ended::restored, true},
        restore_case{"the_executable_itself", [] {}, "./Tarvolo.exe", false,
                     restore_result::ended::copy_is_the_game, false}),
    testing::case_name);

// A backup of the game's size is judged by its bytes outside the chant
// table: only one of this build goes back unforced, whatever its record
// says.
struct build_case {
    const char* name;
    std::uint64_t changed_at;  // a byte of the backup changed there, outside the table
    bool force;
    restore_result::ended ends;
};

void PrintTo(const build_case& c, std::ostream* os) {
    *os << c.name;
}

class RestoreOfAnotherBuild : public ::testing::TestWithParam<build_case> {
  protected:
    scratch_dir dir_;
};

TEST_P(RestoreOfAnotherBuild, IsRefusedUnlessForced) {
    const build_case& c = GetParam();
    make_executable("Tarvolo.exe");
    keep_copies_of("Tarvolo.exe");
    const std::uint64_t at = c.changed_at == 0 ? 0 : table_offset_of("Tarvolo.exe") + table_size;
    put_bytes("Tarvolo.bak", at, {0x42});  // edited by hand, or another build
    put_entry("Tarvolo.exe", table_offset_of("Tarvolo.exe"), 5, 77, 1);
    const std::string before = read_file("Tarvolo.exe");
    const restore_result ended = restore_executable("Tarvolo.exe", "", c.force, places_here());
    EXPECT_EQ(ended.how, c.ends);
    if (c.ends == restore_result::ended::refused) {
        EXPECT_EQ(message_for(ended).text,
                  texts::copy_of_another_build(full("Tarvolo.bak"), full("Tarvolo.exe")));
        EXPECT_TRUE(read_file("Tarvolo.exe") == before);
    } else {
        EXPECT_TRUE(read_file("Tarvolo.exe") == read_file("Tarvolo.bak"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builds, RestoreOfAnotherBuild,
    ::testing::Values(build_case{"edited_at_its_start", 0, false, restore_result::ended::refused},
                      build_case{"edited_after_the_table", 1, false,
                                 restore_result::ended::refused},
                      build_case{"edited_and_forced", 1, true, restore_result::ended::restored}),
    testing::case_name);

TEST(RestoreTold, NamesTheFileItLookedForAndWhyItRefused) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    // No copy exists yet, so the message must name the full path that was tried, not just say that
    // the restore failed. The later steps build on this folder, so their order matters.
    EXPECT_EQ(message_for(restore_executable("Tarvolo.exe", "", false, places_here())).text,
              std::string(texts::restore_failed) + '\n' +
                  failure(texts::steps::open, full("Tarvolo.bak"), texts::causes::not_found));
    write_file("Tarvolo.bak", other);
    EXPECT_EQ(message_for(restore_executable("Tarvolo.exe", "", false, places_here())).text,
              texts::backup_size_differs(full("Tarvolo.bak"), other.size(), full("Tarvolo.exe"),
                                         changed.size()));
    std::filesystem::create_directory("b");
    write_file("b/Tarvolo.exe", changed);
    // Tarvolo.bak is already taken by the file written above, so the backup of b/Tarvolo.exe goes
    // to a name carrying its folder, Tarvolo (b).bak. Were that earlier file absent, the backup
    // would be named Tarvolo.bak, as in the case another_games_copy.
    keep_copies_of("b/Tarvolo.exe");
    EXPECT_EQ(
        message_for(restore_executable("Tarvolo.exe", "Tarvolo (b).bak", false, places_here()))
            .text,
        texts::copy_of_another_game(full("Tarvolo (b).bak"),
                                    system::utf8(system::real_path("b/Tarvolo.exe")),
                                    full("Tarvolo.exe")));
}

// A copy with no record is judged by its size, and the box says so.
TEST(RestoreTold, ACopyOfNoGameIsSaidToBeSo) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    // Written directly, so it has no record, but at 32 bytes it matches the executable's size and
    // the restore goes ahead. The note about the missing record therefore accompanies a success,
    // not a refusal.
    write_file("Tarvolo.bak", game);
    const std::string told =
        message_for(restore_executable("Tarvolo.exe", "", false, places_here())).text;
    EXPECT_NE(told.find(texts::copy_without_record), std::string::npos) << told;
}

// The executable keeps its own permissions, and takes the copy's
// modification time: it is the game as it was.
TEST(RestoreAttributes, KeepTheExecutablesPermissions) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    write_file("Tarvolo.bak", game);
    // Moved 900 hours back so that a time stamped by the restore's own writing cannot pass for the
    // copy's time. It has to be set after write_file, which would refresh it.
    const auto when = std::filesystem::last_write_time("Tarvolo.bak") - std::chrono::hours(900);
    std::filesystem::last_write_time("Tarvolo.bak", when);
#ifndef _WIN32
    // The two modes differ on purpose: 0750 on the game and 0600 on the copy. A restore that
    // carried the copy's mode across would fail the comparison.
    std::filesystem::permissions("Tarvolo.exe", std::filesystem::perms(0750));
    std::filesystem::permissions("Tarvolo.bak", std::filesystem::perms(0600));
#endif
    // Read back after being set, so the expected value is whatever the platform really stored. On
    // Windows, where no mode is set above, it is the file's default.
    const auto permissions = std::filesystem::status("Tarvolo.exe").permissions();
    EXPECT_EQ(restore_executable("Tarvolo.exe", "", false, places_here()).how,
              restore_result::ended::restored);
    EXPECT_EQ(read_file("Tarvolo.exe"), game);
    EXPECT_EQ(std::filesystem::status("Tarvolo.exe").permissions(), permissions);
    EXPECT_EQ(std::filesystem::last_write_time("Tarvolo.exe"), when);
}

#ifdef _WIN32
// A game marked read-only (and hidden) keeps its marks.
TEST(RestoreAttributes, KeepTheGamesReadOnlyAndHiddenMarks) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    write_file("Tarvolo.bak", game);
    const std::wstring exe = system::full_path("Tarvolo.exe").wstring();
    // Asserted, because if the marks were never set the checks after the restore would say nothing
    // about keeping them.
    ASSERT_TRUE(SetFileAttributesW(exe.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(restore_executable("Tarvolo.exe", "", false, places_here()).how,
              restore_result::ended::restored);
    EXPECT_EQ(read_file("Tarvolo.exe"), game);
    const DWORD attributes = GetFileAttributesW(exe.c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    // Clears the read-only mark so that it cannot hinder scratch_dir when it deletes the folder.
    SetFileAttributesW(exe.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#else
// A game reached through a link is restored where the link leads: the link
// stays a link, and the game itself comes back.
TEST(RestoreThroughALink, WritesTheFileTheLinkLeadsTo) {
    scratch_dir dir;
    std::filesystem::create_directories("prefix/drive_c/Game");
    write_file("prefix/drive_c/Game/Tarvolo.exe", game);
    std::filesystem::create_symlink("prefix/drive_c/Game/Tarvolo.exe", "Tarvolo.exe");
    keep_copies_of("Tarvolo.exe");
    // Written through the real path, so the link itself is not touched between making the copies
    // and restoring.
    write_file("prefix/drive_c/Game/Tarvolo.exe", changed);
    EXPECT_EQ(restore_executable("Tarvolo.exe", "", false, places_here()).how,
              restore_result::ended::restored);
    // Renaming a finished file over the name Tarvolo.exe would replace the link with a regular
    // file and leave the real game changed. This check and the next catch both halves of that.
    EXPECT_TRUE(std::filesystem::is_symlink("Tarvolo.exe"));
    EXPECT_EQ(read_file("prefix/drive_c/Game/Tarvolo.exe"), game);
}

// Root restoring a player's game gives it back to the player: owner, group
// and mode.
TEST(RestoreAsRoot, KeepsThePlayersOwnershipAndMode) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file away";
    }
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    write_file("Tarvolo.bak", game);
    // Both ids differ from those of the root process running the test, so a file newly created by
    // the restore would show up as owned by root.
    ASSERT_EQ(chown("Tarvolo.exe", 65534, 65534), 0);
    std::filesystem::permissions("Tarvolo.exe", std::filesystem::perms(0640));
    EXPECT_EQ(restore_executable("Tarvolo.exe", "", false, places_here()).how,
              restore_result::ended::restored);
    struct stat info {};
    ASSERT_EQ(stat("Tarvolo.exe", &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type bits from st_mode, leaving the permission and special bits to
    // compare with 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(read_file("Tarvolo.exe"), game);
}
#endif

// Two games of one name worked from one folder: each restored, by default,
// to its own bytes.
TEST(RestoreTwoGames, EachToItsOwnBytes) {
    scratch_dir dir;
    // Both games are copied before either is restored, so the second has every chance to overwrite
    // the first one's backup. The two texts in each folder have equal length, such as "install
    // game" and "install GAME" at 12 bytes, so size cannot decide which copy belongs to which.
    for (const char* folder : {"install", "mods"}) {
        std::filesystem::create_directory(folder);
        write_file(std::filesystem::path(folder) / "Tarvolo.exe", std::string(folder) + " game");
        keep_copies_of(std::filesystem::path(folder) / "Tarvolo.exe");
        write_file(std::filesystem::path(folder) / "Tarvolo.exe", std::string(folder) + " GAME");
    }
    for (const char* folder : {"install", "mods"}) {
        const std::filesystem::path exe = std::filesystem::path(folder) / "Tarvolo.exe";
        EXPECT_EQ(restore_executable(exe, "", false, places_here()).how,
                  restore_result::ended::restored);
        EXPECT_EQ(read_file(exe), std::string(folder) + " game");
    }
}

// Whatever the box, the first import keeps the untouched game: no whole
// copy of it is made any more, and restored, it is the untouched game.
TEST(RestoreAfterImports, GivesTheUntouchedGameBack) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string untouched = read_file("Tarvolo.exe");
    bool ticked = false;
    for (const char* map : {"h\r\n1,5,x_text.afs\r\n", "h\r\n2,6,x_text.afs\r\n"}) {
        write_file("edit.csv", map);
        ASSERT_EQ(
            import_map_file("Tarvolo.exe", ticked, "edit.csv", import_anyway, places_here()).how,
            import_result::ended::imported);
        ticked = true;
    }
    EXPECT_FALSE(std::filesystem::exists("player"));
    EXPECT_FALSE(read_file("Tarvolo.bak") == untouched);
    EXPECT_EQ(restore_kept_table("Tarvolo.exe", kept_table::original, places_here()).how,
              restore_result::ended::restored);
    EXPECT_TRUE(read_file("Tarvolo.exe") == untouched);
}

// A restore writes the game: the table it replaces is kept first, and where
// that is the game's first write by the tool, the box says where.
TEST(RestoreFirstWrite, KeepsTheGameFirst) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string before = read_file("Tarvolo.exe");
    std::filesystem::copy_file("Tarvolo.exe", "Tarvolo.bak");
    const auto ended = restore_executable("Tarvolo.exe", "", false, places_here());
    ASSERT_EQ(ended.how, restore_result::ended::restored);
    EXPECT_TRUE(ended.untouched_kept);
    EXPECT_NE(message_for(ended).text.find(texts::untouched_kept_at + system::utf8(ended.journal)),
              std::string::npos);
    EXPECT_EQ(read_journal(ended.journal).size(), 1u);
    EXPECT_EQ(restore_kept_table("Tarvolo.exe", kept_table::before_last_write, places_here()).how,
              restore_result::ended::restored);
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
}

// The window's way back: the copies offered in a menu, a question that
// names the copy, its game and its date, and only Yes writes.
class RestoreFromTheWindow : public ::testing::Test {
  protected:
    // Leaves one import behind it: team 3 goes from bin 1003 to 77, so before_ and after_ differ.
    // As this is the first write and a backup is asked for, there are two copies, the last backup
    // and the untouched game.
    RestoreFromTheWindow() {
        make_executable("Tarvolo.exe");
        before_ = read_file("Tarvolo.exe");
        write_file("edit.csv", "h\r\n3,77,0_text.afs\r\n");
        import_map_file("Tarvolo.exe", true, "edit.csv", import_anyway, places_here());
        after_ = read_file("Tarvolo.exe");
    }
    scratch_dir dir_;
    std::string before_;
    std::string after_;
};

TEST_F(RestoreFromTheWindow, AsksForTheGameFirst) {
    recording_dialogs dialogs;
    restore_game("", dialogs, places_here());
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{std::string("info: ") + texts::select_executable_first});
    EXPECT_TRUE(dialogs.menus.empty());
}

TEST_F(RestoreFromTheWindow, SaysWhenThereIsNoCopy) {
    // The folder does hold copies, but they are Tarvolo.exe's. They must not be offered for an
    // executable that has none of its own.
    write_file("Other.exe", "never written");
    recording_dialogs dialogs;
    restore_game("Other.exe", dialogs, places_here());
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{"info: " + texts::no_copies_of("Other.exe")});
    EXPECT_TRUE(dialogs.menus.empty());
}

// After one import with the box ticked: the untouched game, kept in the
// journal, then the last backup.
TEST_F(RestoreFromTheWindow, OffersEachStateAndAsksBeforeWriting) {
    const std::vector<offered_state> states = states_of("Tarvolo.exe", places_here());
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].entry, std::optional<std::size_t>(0));
    EXPECT_EQ(states[1].copy.file, system::full_path("Tarvolo.bak"));
    // Each restore is kept in the journal too, and offered after.
    for (const bool untouched : {true, false}) {
        for (const bool yes : {false, true}) {
            write_file("Tarvolo.exe", after_);
            const std::vector<offered_state> now = states_of("Tarvolo.exe", places_here());
            const auto wanted = std::find_if(now.begin(), now.end(), [&](const offered_state& s) {
                return untouched ? s.entry == std::optional<std::size_t>(0)
                                 : s.copy.file == system::full_path("Tarvolo.bak");
            });
            ASSERT_NE(wanted, now.end());
            const std::size_t chosen = static_cast<std::size_t>(wanted - now.begin());
            recording_dialogs dialogs;
            dialogs.answer = yes;
            dialogs.choices = {chosen};
            restore_game("Tarvolo.exe", dialogs, places_here());
            ASSERT_EQ(dialogs.menus.size(), 1u);
            EXPECT_EQ(dialogs.menus[0][chosen], state_description(*wanted));
            EXPECT_EQ(dialogs.questions,
                      std::vector<std::string>{restore_question("Tarvolo.exe", *wanted)});
            EXPECT_TRUE(read_file("Tarvolo.exe") == (yes ? before_ : after_));
            EXPECT_EQ(dialogs.boxes.size(), yes ? 1u : 0u);
        }
    }
}

// Every write to this game is offered, newest first, by the map it wrote;
// the one chosen gives the game back byte for byte as it was before it.
TEST_F(RestoreFromTheWindow, OffersTheStateBeforeEachWriteNewestFirst) {
    const std::string after_one = read_file("Tarvolo.exe");
    write_file("second.csv", "h\r\n4,78,0_text.afs\r\n");
    import_map_file("Tarvolo.exe", false, "second.csv", import_anyway, places_here());
    const std::vector<offered_state> states = states_of("Tarvolo.exe", places_here());
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(state_description(states[0]),
              texts::state_before_item(false, "second.csv", texts::date_text(states[0].kept.when)));
    EXPECT_EQ(state_description(states[1]),
              texts::untouched_state_item(texts::date_text(states[1].kept.when)));
    recording_dialogs dialogs;
    dialogs.choices = {0};
    restore_game("Tarvolo.exe", dialogs, places_here());
    EXPECT_TRUE(read_file("Tarvolo.exe") == after_one);
}

// A state that is no longer in the game's journal when it is put back (the
// journal removed meanwhile) writes nothing.
TEST_F(RestoreFromTheWindow, AStateGoneMeanwhileWritesNothing) {
    const std::vector<offered_state> states = states_of("Tarvolo.exe", places_here());
    ASSERT_TRUE(states.front().entry);
    std::filesystem::remove_all("data");
    EXPECT_EQ(restore_state("Tarvolo.exe", states.front(), places_here()).how,
              restore_result::ended::no_kept_tables);
    EXPECT_TRUE(read_file("Tarvolo.exe") == after_);
}

TEST_F(RestoreFromTheWindow, AMenuClosedWritesNothing) {
    recording_dialogs dialogs;
    // An empty optional stands for a menu closed without a choice, which must end the restore
    // before any question is asked.
    dialogs.choices = {std::nullopt};
    restore_game("Tarvolo.exe", dialogs, places_here());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(read_file("Tarvolo.exe"), after_);
}

// One of the tool's own copies named as the game: refused by whichever
// way in, saying whose copy it is, and the copy stays as it was.
struct copy_as_game_case {
    const char* name;
    std::function<std::filesystem::path()> copy;  // makes it, the game being Tarvolo.exe
    bool game_named;                              // its record says whose copy it is
};

void PrintTo(const copy_as_game_case& c, std::ostream* os) {
    *os << c.name;
}

class CopyNamedAsTheGame : public ::testing::TestWithParam<copy_as_game_case> {
  protected:
    CopyNamedAsTheGame() {
        make_executable("Tarvolo.exe");
        write_file("edit.csv", "h\r\n3,77,0_text.afs\r\n");
    }
    scratch_dir dir_;
};

TEST_P(CopyNamedAsTheGame, IsRefusedWhateverTheWayIn) {
    const std::filesystem::path copy = GetParam().copy();
    const std::string bytes = read_file(copy);
    const std::string told =
        GetParam().game_named ? texts::is_a_copy_of(system::utf8(system::full_path(copy)),
                                                    system::utf8(system::real_path("Tarvolo.exe")))
                              : texts::is_a_copy(system::utf8(system::full_path(copy)));
    const import_result imported =
        import_map_file(copy, false, "edit.csv", import_anyway, places_here());
    EXPECT_EQ(imported.how, import_result::ended::not_the_game);
    EXPECT_EQ(message_for(imported).text, told);
    for (const restore_result& restored :
         {restore_executable(copy, "", true, places_here()),
          restore_kept_table(copy, kept_table::original, places_here())}) {
        EXPECT_EQ(restored.how, restore_result::ended::refused);
        EXPECT_EQ(message_for(restored).text, told);
    }
    recording_dialogs dialogs;
    restore_game(copy, dialogs, places_here());
    EXPECT_TRUE(dialogs.menus.empty());
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{"error: " + told});
    EXPECT_TRUE(read_file(copy) == bytes) << "nothing is written into a copy";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyNamedAsTheGame,
    ::testing::Values(copy_as_game_case{"its_last_backup",
                                        [] {
                                            keep_copies_of("Tarvolo.exe");
                                            return std::filesystem::path("Tarvolo.bak");
                                        },
                                        true},
                      copy_as_game_case{"an_earlier_versions_untouched_copy",
                                        [] {
                                            make_earlier_untouched_copy("Tarvolo.exe", "player");
                                            return std::filesystem::path(
                                                "player/Tarvolo original.bak");
                                        },
                                        true},
                      copy_as_game_case{"a_copy_of_no_record_in_the_players_folder",
                                        [] {
                                            std::filesystem::create_directory("player");
                                            std::filesystem::copy_file("Tarvolo.exe",
                                                                       "player/Tarvolo.bak");
                                            return std::filesystem::path("player/Tarvolo.bak");
                                        },
                                        false}),
    testing::case_name);

}  // namespace
}  // namespace tarvolo
