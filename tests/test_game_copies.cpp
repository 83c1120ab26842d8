#include "tarvolo/app/game_copies.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <tuple>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using system::io_failure;

using namespace tarvolo::testing;

// The backup of the game at `exe` as an import makes it through the file it
// opened, before it writes.
std::filesystem::path keep(const std::filesystem::path& exe,
                           const copy_places& places = places_here()) {
    return keep_backup(system::file::open_existing(exe, system::file::access::read), places);
}

std::string pattern(std::size_t size, int seed = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251 + static_cast<std::size_t>(seed)) & 0xFF);
    }
    return bytes;
}

// A disk block, and the buffer of the copy where the kernel cannot copy.
constexpr std::size_t block = 4096;
constexpr std::size_t copy_buffer = 1 << 20;

// The two ways a copy is made: in the kernel where it can (Linux's
// copy_file_range), and through the buffer where it cannot (between two file
// systems, and always on Windows).
enum class copy_way { kernel, buffered };

std::string name_of(copy_way way) {
    return way == copy_way::kernel ? "kernel" : "buffered";
}

void PrintTo(copy_way way, std::ostream* os) {
    *os << name_of(way);
}

// Makes the backup the given way: the buffered way in a child where the
// kernel refuses to copy, as it does between two file systems.
std::string copies_by(copy_way way, const std::filesystem::path& exe) {
    auto copy = [&exe]() -> std::string {
        try {
            keep(exe);
        } catch (const io_failure& e) {
            return e.what();
        }
        return "copied";
    };
    if (way == copy_way::kernel) {
        return copy();
    }
#ifdef _WIN32
    return copy();
#else
    const child_result child = run_in_child([] { return refuse_kernel_copy(EXDEV); }, copy);
    if (child.how == child_result::ended::could_not_prepare) {
        return "the kernel's copy cannot be refused here";
    }
    return child.how == child_result::ended::ran ? child.text : "the child failed";
#endif
}

class Copies : public ::testing::TestWithParam<std::tuple<std::size_t, copy_way>> {};

// Sizes around a block and the copy's buffer, so the last piece is whole,
// short or missing.
TEST_P(Copies, AreByteForByteCopiesWithTheirRecords) {
    const auto [size, way] = GetParam();
    scratch_dir dir;
    std::filesystem::create_directory("games");
    write_file("games/Tarvolo.exe", pattern(size));
    EXPECT_EQ(copies_by(way, "games/Tarvolo.exe"), "copied");
    EXPECT_TRUE(read_file("Tarvolo.bak") == pattern(size))
        << "the backup has " << std::filesystem::file_size("Tarvolo.bak") << " bytes of " << size;
    const std::optional<copy_record> record = read_record("Tarvolo.bak");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->game, system::real_path("games/Tarvolo.exe"));
    EXPECT_EQ(record->size, size);
    EXPECT_FALSE(std::filesystem::exists("player")) << "no untouched copy any more";
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
    EXPECT_FALSE(std::filesystem::exists("games/Tarvolo.bak"));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Copies,
    ::testing::Combine(::testing::Values(0, 1, block - 1, block, block + 1, 3 * block + 17,
                                         copy_buffer - 1, copy_buffer + 1, 2 * copy_buffer + block),
                       ::testing::Values(copy_way::kernel, copy_way::buffered)),
    [](const auto& info) {
        return name_of(std::get<1>(info.param)) + "_" + std::to_string(std::get<0>(info.param));
    });

#ifndef _WIN32
// A game on another disk than the folder the tool works in: the kernel
// cannot copy between the two, and the backup is still whole.
TEST(CopiesAcrossFileSystems, ExecutableOnAnotherFileSystemIsCopiedWhole) {
    scratch_dir dir;
    const std::filesystem::path memory = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (stat(memory.c_str(), &there) != 0 || stat(dir.path().c_str(), &here) != 0 ||
        here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system beside " << dir.path();
    }
    const std::filesystem::path games = memory / dir.path().filename();
    std::filesystem::create_directory(games);
    const std::string bytes = pattern(2 * copy_buffer + 3 * block + 5);
    write_file(games / "Tarvolo.exe", bytes);
    std::string outcome;
    try {
        keep(games / "Tarvolo.exe");
        outcome = "copied";
    } catch (const io_failure& e) {
        outcome = e.what();
    }
    std::filesystem::remove_all(games);
    EXPECT_EQ(outcome, "copied");
    EXPECT_TRUE(read_file("Tarvolo.bak") == bytes);
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
}
#endif

// What the system keeps of a file's permissions: on Windows only whether it
// is read-only (the rest comes from the file's extension).
std::filesystem::perms permissions_of(const std::filesystem::path& file) {
    const std::filesystem::perms all = std::filesystem::status(file).permissions();
#ifdef _WIN32
    return all & std::filesystem::perms::owner_write;
#else
    return all;
#endif
}

// Copied back, a copy restores the executable as it was: its bytes, its
// permissions and its modification time.
TEST(CopyAttributes, KeepThePermissionsAndTheModificationTime) {
    scratch_dir dir;
    write_file("game.exe", pattern(3 * block));
    const auto when = std::filesystem::last_write_time("game.exe") - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time("game.exe", when);
#ifndef _WIN32
    std::filesystem::permissions("game.exe", std::filesystem::perms(0751));
#endif
    keep("game.exe");
    EXPECT_EQ(std::filesystem::last_write_time("game.bak"), when);
    EXPECT_EQ(permissions_of("game.bak"), permissions_of("game.exe"));
}

// A read-only executable gives a read-only backup, which the next backup
// still replaces.
TEST(CopyAttributes, ReadOnlyExecutableIsBackedUpAgain) {
    scratch_dir dir;
    write_file("game.exe", pattern(block));
    const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                           std::filesystem::perms::others_read;
    std::filesystem::permissions("game.exe", read_only);
    keep("game.exe");
    EXPECT_NO_THROW(keep("game.exe"));
    EXPECT_TRUE(read_file("game.bak") == pattern(block));
    EXPECT_EQ(permissions_of("game.bak"), permissions_of("game.exe"));
    std::filesystem::permissions("game.bak", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// Two games of one file name worked from one folder: each its own copies,
// under names told apart by the game's folder, never the other's.
TEST(CopyNames, TwoGamesOfOneNameKeepTheirOwnCopies) {
    scratch_dir dir;
    for (const char* folder : {"install", "mods"}) {
        std::filesystem::create_directory(folder);
    }
    write_file("install/Tarvolo.exe", pattern(block, 1));
    write_file("mods/Tarvolo.exe", pattern(block, 2));
    keep("install/Tarvolo.exe");
    keep("mods/Tarvolo.exe");
    keep("install/Tarvolo.exe");
    EXPECT_TRUE(read_file("Tarvolo.bak") == pattern(block, 1));
    EXPECT_TRUE(read_file("Tarvolo (mods).bak") == pattern(block, 2));
    for (const char* game : {"install/Tarvolo.exe", "mods/Tarvolo.exe"}) {
        const std::vector<game_copy> copies = copies_of(game, places_here());
        ASSERT_EQ(copies.size(), 1u) << game;
        for (const game_copy& copy : copies) {
            EXPECT_TRUE(read_file(copy.file) == read_file(game)) << copy.file;
            EXPECT_EQ(copy.record->game, system::real_path(game));
        }
    }
}

// A name that an earlier version's copy, the player or another game holds
// is left as it is; a game reached through a link is the file it leads to.
struct name_case {
    const char* name;
    std::function<void()> in_the_way;
    const char* expected_backup;
};

void PrintTo(const name_case& c, std::ostream* os) {
    *os << c.name;
}

class CopyNamesTaken : public ::testing::TestWithParam<name_case> {};

TEST_P(CopyNamesTaken, AreLeftAlone) {
    const name_case& c = GetParam();
    scratch_dir dir;
    std::filesystem::create_directory("games");
    write_file("games/game.exe", pattern(block));
    c.in_the_way();
    const std::string before =
        std::filesystem::is_regular_file("game.bak") ? read_file("game.bak") : std::string();
    EXPECT_EQ(keep("games/game.exe"), system::full_path(c.expected_backup));
    EXPECT_TRUE(read_file(c.expected_backup) == pattern(block));
    if (!before.empty() && std::string(c.expected_backup) != "game.bak") {
        EXPECT_EQ(read_file("game.bak"), before) << "the older file is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CopyNamesTaken,
    ::testing::Values(name_case{"free", [] {}, "game.bak"},
                      name_case{"an_earlier_versions_copy",
                                [] { write_file("game.bak", "no record"); }, "game (games).bak"},
                      name_case{"a_folder", [] { std::filesystem::create_directory("game.bak"); },
                                "game (games).bak"},
                      name_case{"another_games_copy",
                                [] {
                                    std::filesystem::create_directory("other");
                                    write_file("other/game.exe", "another game");
                                    keep("other/game.exe");
                                },
                                "game (games).bak"},
                      name_case{"its_own_record",
                                [] {
                                    keep("games/game.exe");
                                    write_file("game.bak", "an older backup of it");
                                },
                                "game.bak"},
                      name_case{"the_game_itself",
                                [] {
                                    std::filesystem::rename("games/game.exe", "game.bak");
                                    std::filesystem::remove("games");
                                    std::filesystem::create_directory("games");
                                    std::filesystem::create_hard_link("game.bak", "games/game.exe");
                                },
                                "game (games).bak"}),
    testing::case_name);

#ifndef _WIN32
// A game reached through a link (a Wine prefix, a linked games folder) is
// the file the link leads to, by any name.
TEST(CopyNames, GameReachedThroughALinkIsTheFileItself) {
    scratch_dir dir;
    std::filesystem::create_directories("real/drive_c/Game");
    write_file("real/drive_c/Game/Tarvolo.exe", pattern(block));
    std::filesystem::create_directory_symlink("real", "prefix");
    keep("prefix/drive_c/Game/Tarvolo.exe");
    keep("real/drive_c/Game/Tarvolo.exe");
    EXPECT_FALSE(std::filesystem::exists("Tarvolo (Game).bak")) << "one game, one set";
    EXPECT_EQ(read_record("Tarvolo.bak")->game, system::real_path("real/drive_c/Game/Tarvolo.exe"));
    EXPECT_EQ(copies_of("prefix/drive_c/Game/Tarvolo.exe", places_here()).size(), 1u);
}
#endif

// Copies an earlier version made are still found: its recorded untouched
// copy after the game's backups, and those under the game's usual names
// with no record, for any game of that name, last.
TEST(CopiesFound, RecordedFirstThenThoseOfNoGame) {
    scratch_dir dir;
    write_file("game.exe", pattern(block));
    make_earlier_untouched_copy("game.exe", "player");
    write_file("game original.bak", "an earlier version's untouched copy");
    keep("game.exe");
    const std::vector<game_copy> copies = copies_of("game.exe", places_here());
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].kind, copy_kind::last_backup);
    EXPECT_EQ(copies[1].file, system::full_path("player/game original.bak"));
    EXPECT_EQ(copies[2].file, system::full_path("game original.bak"));
    EXPECT_FALSE(copies[2].record);
}

TEST(CopyRecords, ReadBackWhatWasWrittenAndNothingElse) {
    scratch_dir dir;
    write_file("game.exe", pattern(block));
    keep("game.exe");
    make_earlier_untouched_copy("game.exe", "player");
    const std::optional<copy_record> record = read_record("game.bak");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, copy_kind::last_backup);
    EXPECT_EQ(read_record("player/game original.bak")->kind, copy_kind::untouched);
    const auto age =
        std::chrono::system_clock::now().time_since_epoch() - std::chrono::seconds(record->made);
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(5));
    for (const char* broken : {"", "game=/x\r\nkind=backup\r\nsize=1\r\n",
                               "game=/x\r\nkind=other\r\nsize=1\r\nmade=2\r\n",
                               "game=/x\r\nkind=backup\r\nsize=-1\r\nmade=2\r\n"}) {
        write_file("broken.bak.txt", broken);
        EXPECT_FALSE(read_record("broken.bak")) << broken;
    }
}

// Whether any file of `folder` ends with `ending`.
bool any_ending_in(const std::filesystem::path& folder, const std::string& ending) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            return true;
        }
    }
    return false;
}

TEST(CopyFailure, MissingExecutableKeepsTheOldBackup) {
    scratch_dir dir;
    write_file("game.bak", "old");
    EXPECT_THROW(keep("game.exe"), io_failure);
    EXPECT_EQ(read_file("game.bak"), "old");
    EXPECT_FALSE(any_ending_in(".", ".tmp"));
}

#ifndef _WIN32
// A file size limit makes a copy fail halfway, as a full disk would: the
// older backup stays whole, and no temporary file is left.
TEST(CopyFailure, CopyFailingHalfwayKeepsTheOldBackupAndNoTemporaryFile) {
    scratch_dir dir;
    write_file("game.exe", pattern(5 * block));
    keep("game.exe");
    write_file("game.exe", pattern(5 * block, 3));
    const child_result child = run_in_child([] { return limit_file_size(2 * block); },
                                            [] {
                                                try {
                                                    keep("game.exe");
                                                } catch (const io_failure&) {
                                                    return "failed";
                                                }
                                                return "copied";
                                            });
    ASSERT_EQ(child.how, child_result::ended::ran);
    EXPECT_EQ(child.text, "failed") << "the copy did not fail";
    EXPECT_TRUE(read_file("game.bak") == pattern(5 * block));
    EXPECT_FALSE(any_ending_in(".", ".tmp"));
}

// A temporary file left as a link to the executable is replaced, never
// written through.
TEST(CopyLeftovers, TemporaryLinkToTheExecutableIsReplaced) {
    scratch_dir dir;
    write_file("game.exe", pattern(3 * block));
    std::filesystem::create_symlink("game.exe", "game.bak.tmp");
    keep("game.exe");
    EXPECT_EQ(read_file("game.exe"), pattern(3 * block));
    EXPECT_EQ(read_file("game.bak"), pattern(3 * block));
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}
#endif

}  // namespace
}  // namespace tarvolo
