#include "tarvolo/app/backup.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tarvolo/app/messages.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using system::io_failure;

using namespace tarvolo::testing;

// The backup of the executable at `exe`, as the import makes it through the
// file it opened.
std::optional<backup_copies> back_up(const std::filesystem::path& exe) {
    return make_backup(system::file::open_existing(exe, system::file::access::read));
}

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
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
std::string backup_by(copy_way way, const std::filesystem::path& exe) {
    auto backup = [&exe]() -> std::string {
        try {
            back_up(exe);
        } catch (const io_failure& e) {
            return e.what();
        }
        return "copied";
    };
    if (way == copy_way::kernel) {
        return backup();
    }
#ifdef _WIN32
    return backup();
#else
    const child_result child = run_in_child([] { return refuse_kernel_copy(EXDEV); }, backup);
    if (child.how == child_result::ended::could_not_prepare) {
        return "the kernel's copy cannot be refused here";
    }
    return child.how == child_result::ended::ran ? child.text : "the child failed";
#endif
}

class Backup : public ::testing::TestWithParam<std::tuple<std::size_t, copy_way>> {};

// Sizes around a block and the copy's buffer, so the last piece is whole,
// short or missing.
TEST_P(Backup, IsAByteForByteCopyInTheWorkingDirectory) {
    const auto [size, way] = GetParam();
    scratch_dir dir;
    std::filesystem::create_directory("games");
    write_file("games/Tarvolo.exe", pattern(size));
    write_file("Tarvolo.bak", "an older backup that is longer than some of the copies");
    EXPECT_EQ(backup_by(way, "games/Tarvolo.exe"), "copied");
    EXPECT_TRUE(read_file("Tarvolo.bak") == pattern(size))
        << "the backup has " << std::filesystem::file_size("Tarvolo.bak") << " bytes of " << size;
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
    EXPECT_FALSE(std::filesystem::exists("games/Tarvolo.bak"));
    EXPECT_TRUE(read_file("Tarvolo original.bak") == pattern(size));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Backup,
    ::testing::Combine(::testing::Values(0, 1, block - 1, block, block + 1, 3 * block + 17,
                                         copy_buffer - 1, copy_buffer + 1, 2 * copy_buffer + block),
                       ::testing::Values(copy_way::kernel, copy_way::buffered)),
    [](const auto& info) {
        return name_of(std::get<1>(info.param)) + "_" + std::to_string(std::get<0>(info.param));
    });

#ifndef _WIN32
// A game on another disk than the folder the tool works in: the kernel
// cannot copy between the two, and the backup is still whole.
TEST(BackupAcrossFileSystems, ExecutableOnAnotherFileSystemIsCopiedWhole) {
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
        back_up(games / "Tarvolo.exe");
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

// Copied back, the backup restores the executable as it was: its bytes, its
// permissions and its modification time.
TEST(BackupAttributes, KeepThePermissionsAndTheModificationTime) {
    scratch_dir dir;
    write_file("game.exe", pattern(3 * block));
    const auto when = std::filesystem::last_write_time("game.exe") - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time("game.exe", when);
#ifndef _WIN32
    std::filesystem::permissions("game.exe", std::filesystem::perms(0751));
#endif
    back_up("game.exe");
    EXPECT_EQ(std::filesystem::last_write_time("game.bak"), when);
    EXPECT_EQ(permissions_of("game.bak"), permissions_of("game.exe"));
}

// A read-only executable gives a read-only backup, which the next backup
// still replaces.
TEST(BackupAttributes, ReadOnlyExecutableIsBackedUpAgain) {
    scratch_dir dir;
    write_file("game.exe", pattern(block));
    const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                           std::filesystem::perms::others_read;
    std::filesystem::permissions("game.exe", read_only);
    back_up("game.exe");
    EXPECT_NO_THROW(back_up("game.exe"));
    EXPECT_TRUE(read_file("game.bak") == pattern(block));
    EXPECT_EQ(permissions_of("game.bak"), permissions_of("game.exe"));
    for (const char* copy : {"game.bak", "game original.bak"}) {
        std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

// The first backup in a folder is kept a second time as the original, which
// no later backup replaces: each backup holds the game as the last import
// found it, the original the game as the first one did.
TEST(OriginalBackup, IsMadeOnceAndNeverReplaced) {
    scratch_dir dir;
    write_file("game.exe", pattern(3 * block));
    const std::optional<backup_copies> first = back_up("game.exe");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->backup, "game.bak");
    EXPECT_EQ(first->original, "game original.bak");
    write_file("game.exe", "changed by the first import");
    const std::optional<backup_copies> second = back_up("game.exe");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->original.empty());
    EXPECT_EQ(read_file("game.bak"), "changed by the first import");
    EXPECT_TRUE(read_file("game original.bak") == pattern(3 * block));
    EXPECT_FALSE(std::filesystem::exists("game original.bak.tmp"));
}

// Whatever stands at the original's name is left as it is, even where it is
// no file the tool could have made.
TEST(OriginalBackup, NameThatIsTakenIsLeftAlone) {
    scratch_dir dir;
    write_file("game.exe", pattern(block));
    std::filesystem::create_directory("game original.bak");
    const std::optional<backup_copies> made = back_up("game.exe");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->original.empty());
    EXPECT_TRUE(std::filesystem::is_directory("game original.bak"));
    EXPECT_TRUE(read_file("game.bak") == pattern(block));
}

// Whatever spelling or link leads there, the backup is never written over
// the executable itself.
TEST(BackupFailure, BackupNameThatIsTheExecutableIsRefused) {
    scratch_dir dir;
    write_file("Tarvolo.bak", "the executable itself");
    EXPECT_FALSE(back_up("Tarvolo.bak"));
    EXPECT_FALSE(back_up("./Tarvolo.bak"));
    EXPECT_FALSE(back_up(dir.path() / "Tarvolo.bak"));
    EXPECT_EQ(read_file("Tarvolo.bak"), "the executable itself");
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
#ifndef _WIN32
    std::filesystem::create_directory("games");
    write_file("games/Game.exe", "another executable");
    std::filesystem::create_hard_link("games/Game.exe", "Game.bak");
    EXPECT_FALSE(back_up("games/Game.exe"));
    EXPECT_EQ(read_file("games/Game.exe"), "another executable");
#endif
}

#ifndef _WIN32
// A temporary file left as a link to the executable is replaced, never
// written through.
TEST(BackupLeftovers, TemporaryLinkToTheExecutableIsReplaced) {
    scratch_dir dir;
    write_file("game.exe", pattern(3 * block));
    std::filesystem::create_symlink("game.exe", "game.bak.tmp");
    back_up("game.exe");
    EXPECT_EQ(read_file("game.exe"), pattern(3 * block));
    EXPECT_EQ(read_file("game.bak"), pattern(3 * block));
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}
#endif

TEST(BackupFailure, MissingExecutableKeepsTheOldBackup) {
    scratch_dir dir;
    write_file("game.bak", "old");
    EXPECT_THROW(back_up("game.exe"), io_failure);
    EXPECT_EQ(read_file("game.bak"), "old");
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}

#ifndef _WIN32
// A file size limit makes the copy fail halfway, as a full disk would.
TEST(BackupFailure, CopyFailingHalfwayKeepsTheOldBackupAndNoTemporaryFile) {
    scratch_dir dir;
    write_file("game.exe", pattern(5 * block));
    write_file("game.bak", "old");
    const child_result child = run_in_child([] { return limit_file_size(2 * block); },
                                            [] {
                                                try {
                                                    back_up("game.exe");
                                                } catch (const io_failure&) {
                                                    return "failed";
                                                }
                                                return "copied";
                                            });
    ASSERT_EQ(child.how, child_result::ended::ran);
    EXPECT_EQ(child.text, "failed") << "the copy did not fail";
    EXPECT_EQ(read_file("game.bak"), "old");
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}
#endif

// Which backup is put back, and how it ends: the import's backup by default,
// any backup named, and nothing written where it is missing, of another size
// (unless forced) or the executable itself.
struct restore_case {
    const char* name;
    std::filesystem::path backup;  // as named; empty for the default
    std::string backup_bytes;      // written to the backup's name, when not empty
    bool any_size;
    result ends;
    bool restored;
};

void PrintTo(const restore_case& c, std::ostream* os) {
    *os << c.name;
}

class Restore : public ::testing::TestWithParam<restore_case> {
  protected:
    scratch_dir dir_;
};

const std::string game = "the game as it was, byte by byte";
const std::string changed = "the game as the import left it!!";
const std::string other = "another build";

TEST_P(Restore, PutsTheBackupBackOrNothing) {
    const restore_case& c = GetParam();
    write_file("Tarvolo.exe", changed);
    const std::filesystem::path name = c.backup.empty() ? "Tarvolo.bak" : c.backup;
    if (!c.backup_bytes.empty()) {
        write_file(name, c.backup_bytes);
    }
    const outcome ended = restore_executable("Tarvolo.exe", c.backup, c.any_size);
    EXPECT_EQ(ended.what, c.ends);
    EXPECT_EQ(read_file("Tarvolo.exe"), c.restored ? c.backup_bytes : changed);
    EXPECT_EQ(ended.backup, std::filesystem::absolute(name));
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.exe.tmp"));
    if (!c.backup_bytes.empty()) {
        EXPECT_EQ(read_file(name), c.backup_bytes) << "the backup stays as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backups, Restore,
    ::testing::Values(
        restore_case{"the_imports_backup", "", game, false, result::executable_restored, true},
        restore_case{"the_original", "Tarvolo original.bak", game, false,
                     result::executable_restored, true},
        restore_case{"missing", "", "", false, result::restore_failed, false},
        restore_case{"missing_original", "Tarvolo original.bak", "", false, result::restore_failed,
                     false},
        restore_case{"another_size", "", other, false, result::restore_declined, false},
        restore_case{"another_size_forced", "", other, true, result::executable_restored, true},
        restore_case{"the_executable_itself", "./Tarvolo.exe", "", false, result::is_the_executable,
                     false}),
    testing::case_name);

TEST(RestoreTold, NamesTheFileItLookedFor) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    EXPECT_EQ(message_for(restore_executable("Tarvolo.exe", "", false)).text,
              std::string(texts::restore_failed) + '\n' +
                  failure(texts::steps::open, full("Tarvolo.bak"), texts::causes::not_found));
    write_file("Tarvolo.bak", other);
    EXPECT_EQ(message_for(restore_executable("Tarvolo.exe", "", false)).text,
              texts::backup_size_differs(full("Tarvolo.bak"), other.size(), full("Tarvolo.exe"),
                                         changed.size()));
}

// The executable keeps its own permissions, and takes the backup's
// modification time: it is the game as it was.
TEST(RestoreAttributes, KeepTheExecutablesPermissions) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    write_file("Tarvolo.bak", game);
    const auto when = std::filesystem::last_write_time("Tarvolo.bak") - std::chrono::hours(900);
    std::filesystem::last_write_time("Tarvolo.bak", when);
#ifndef _WIN32
    std::filesystem::permissions("Tarvolo.exe", std::filesystem::perms(0750));
    std::filesystem::permissions("Tarvolo.bak", std::filesystem::perms(0600));
#endif
    const auto permissions = std::filesystem::status("Tarvolo.exe").permissions();
    EXPECT_EQ(restore_executable("Tarvolo.exe", "", false).what, result::executable_restored);
    EXPECT_EQ(read_file("Tarvolo.exe"), game);
    EXPECT_EQ(std::filesystem::status("Tarvolo.exe").permissions(), permissions);
    EXPECT_EQ(std::filesystem::last_write_time("Tarvolo.exe"), when);
}

// An import with a backup, then the original put back: the game comes back
// byte for byte.
TEST(RestoreAfterImports, GivesTheUntouchedGameBack) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string untouched = read_file("Tarvolo.exe");
    for (const char* map : {"h\r\n1,5,x_text.afs\r\n", "h\r\n2,6,x_text.afs\r\n"}) {
        write_file("edit.csv", map);
        ASSERT_EQ(import_map_file("Tarvolo.exe", true, "edit.csv", import_anyway).what,
                  result::map_imported);
    }
    EXPECT_TRUE(read_file("Tarvolo original.bak") == untouched);
    EXPECT_FALSE(read_file("Tarvolo.bak") == untouched);
    EXPECT_EQ(restore_executable("Tarvolo.exe", "Tarvolo original.bak", false).what,
              result::executable_restored);
    EXPECT_TRUE(read_file("Tarvolo.exe") == untouched);
}

}  // namespace
}  // namespace tarvolo
