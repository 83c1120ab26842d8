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

class Backup : public ::testing::TestWithParam<std::size_t> {};

// Sizes around the chunk, so the last chunk is whole, short or missing.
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
                         ::testing::Values(0, 1, chunk_size - 1, chunk_size, chunk_size + 1,
                                           3 * chunk_size + 17));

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
    write_file("game.exe", pattern(5 * chunk_size));
    write_file("game.bak", "old");
    const child_result child = run_in_child([] { return limit_file_size(2 * chunk_size); },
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
