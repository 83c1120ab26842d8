#include "tarvolo/app/backup.hpp"

#include <gtest/gtest.h>

#include "tarvolo/table/io_failure.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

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

class Backup : public ::testing::TestWithParam<std::size_t> {};

// Sizes around a block and the copy's buffer, so the last piece is whole,
// short or missing.
TEST_P(Backup, IsAByteForByteCopyInTheWorkingDirectory) {
    scratch_dir dir;
    std::filesystem::create_directory("games");
    write_file("games/Tarvolo.exe", pattern(GetParam()));
    write_file("Tarvolo.bak", "an older backup that is longer than some of the copies");
    make_backup("games/Tarvolo.exe");
    EXPECT_EQ(read_file("Tarvolo.bak"), pattern(GetParam()));
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
    EXPECT_FALSE(std::filesystem::exists("games/Tarvolo.bak"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Backup,
                         ::testing::Values(0, 1, block - 1, block, block + 1, 3 * block + 17,
                                           copy_buffer + 1, 2 * copy_buffer + block));

// Whatever spelling or link leads there, the backup is never written over
// the executable itself.
TEST(BackupFailure, BackupNameThatIsTheExecutableIsRefused) {
    scratch_dir dir;
    write_file("Tarvolo.bak", "the executable itself");
    EXPECT_THROW(make_backup("Tarvolo.bak"), io_failure);
    EXPECT_THROW(make_backup("./Tarvolo.bak"), io_failure);
    EXPECT_THROW(make_backup(dir.path() / "Tarvolo.bak"), io_failure);
    EXPECT_EQ(read_file("Tarvolo.bak"), "the executable itself");
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
#ifndef _WIN32
    std::filesystem::create_directory("games");
    write_file("games/Game.exe", "another executable");
    std::filesystem::create_hard_link("games/Game.exe", "Game.bak");
    EXPECT_THROW(make_backup("games/Game.exe"), io_failure);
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
    make_backup("game.exe");
    EXPECT_EQ(read_file("game.exe"), pattern(3 * block));
    EXPECT_EQ(read_file("game.bak"), pattern(3 * block));
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}
#endif

TEST(BackupFailure, MissingExecutableKeepsTheOldBackup) {
    scratch_dir dir;
    write_file("game.bak", "old");
    EXPECT_THROW(make_backup("game.exe"), io_failure);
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
                                                    make_backup("game.exe");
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

}  // namespace
}  // namespace tarvolo
