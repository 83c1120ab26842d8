#include "tarvolo/system/file.hpp"

#include <gtest/gtest.h>

#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

#include <cerrno>

namespace tarvolo {
namespace {

using system::file;
using system::io_failure;
using testing::scratch_dir;
using testing::write_file;

struct read_case {
    std::uint64_t pos;
    std::size_t grab;
    std::string expected;
};

class ReadAt : public ::testing::TestWithParam<read_case> {};

// At most what was asked, fewer where the file ends inside the range, none
// where the position lies at or past its end.
TEST_P(ReadAt, ReturnsWhatLiesInsideTheFile) {
    scratch_dir dir;
    write_file("data.bin", std::string("\x01\x02\x03\x04\x05", 5));
    const file data = file::open_existing("data.bin", file::access::read);
    // The buffer starts at the size asked for and shrinks to the count read_at returns, so a short
    // read gives a shorter string, not one padded with zeros: at position 4 with 2 asked, only
    // \x05 is left.
    std::string got(GetParam().grab, '\0');
    got.resize(data.read_at(GetParam().pos, got.data(), got.size()));
    EXPECT_EQ(got, GetParam().expected);
    EXPECT_EQ(data.size_when_opened(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ReadAt,
                         ::testing::Values(read_case{0, 2, "\x01\x02"}, read_case{3, 2, "\x04\x05"},
                                           read_case{4, 2, "\x05"}, read_case{5, 2, ""},
                                           read_case{100, 2, ""}, read_case{0, 0, ""},
                                           read_case{0, 100, "\x01\x02\x03\x04\x05"}));

TEST(OpenFailures, NameTheStepTheFileAndTheCause) {
    scratch_dir dir;
    std::filesystem::create_directory("folder");
    try {
        file::open_existing("missing.bin", file::access::read);
        FAIL() << "a missing file opened";
    } catch (const io_failure& e) {
        EXPECT_EQ(e.step(), system::file_step::open);
        EXPECT_EQ(e.path(), "missing.bin");
        EXPECT_EQ(e.cause(), system::failure_cause::not_found);
    }
    try {
        file::open_existing("folder", file::access::read);
        FAIL() << "a folder opened as a file";
    } catch (const io_failure& e) {
        EXPECT_EQ(e.cause(), system::failure_cause::not_regular_file);
    }
}

#ifdef __linux__
// A copy made durably from a file that cannot be read (a failing disk under
// the game): the failure names the file that could not be read, not the
// copy it was making, which stays as it was, with no temporary file left.
TEST(DurableReplace, NamesTheSourceThatCouldNotBeRead) {
    scratch_dir dir;
    write_file("game.exe", std::string(100000, 'g'));
    write_file("game.bak", "older");
    const testing::child_result child = testing::run_in_child(
        [] { return true; },
        [] {
            const file game = file::open_existing("game.exe", file::access::read);
            if (!testing::refuse_kernel_copy(EXDEV) || !testing::refuse_positioned_reads(EIO)) {
                return std::string("no filter");
            }
            try {
                system::replace_durably("game.bak",
                                        [&](file& copy) { system::copy_contents(game, copy); });
                return std::string("copied");
            } catch (const io_failure& e) {
                return std::string(e.step() == system::file_step::read ? "read " : "other ") +
                       system::utf8(e.path()) +
                       (e.cause() == system::failure_cause::device_failure ? " device" : " other");
            }
        });
    if (child.text == "no filter") {
        GTEST_SKIP() << "no system call filter here";
    }
    ASSERT_EQ(child.how, testing::child_result::ended::ran);
    EXPECT_EQ(child.text, "read game.exe device");
    EXPECT_EQ(testing::read_file("game.bak"), "older");
    EXPECT_FALSE(std::filesystem::exists("game.bak.tmp"));
}
#endif

}  // namespace
}  // namespace tarvolo
