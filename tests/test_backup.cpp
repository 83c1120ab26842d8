#include "backup.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "failures.hpp"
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
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2 * chunk_size, 2 * chunk_size};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            make_backup("game.exe");
        } catch (const io_failure&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy did not fail";
    EXPECT_EQ(read_file("game.bak"), "old");
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}
#endif

}  // namespace
}  // namespace tarvolo
