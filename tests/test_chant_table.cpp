#include "tarvolo/table/chant_table.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/table_too_short.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using system::io_failure;

using namespace tarvolo::testing;

struct offset_case {
    std::uint64_t size;
    std::uint64_t offset;
};

class TableOffset : public ::testing::TestWithParam<offset_case> {};

TEST_P(TableOffset, FollowsTheSizeOfTheOpenedFile) {
    scratch_dir dir;
    make_sized_file("game.exe", GetParam().size);
    const system::file exe = system::file::open_existing("game.exe", system::file::access::read);
    const table_location table = locate_table(exe);
    EXPECT_EQ(table.offset, GetParam().offset);
    EXPECT_EQ(table.file_size, GetParam().size);
    EXPECT_EQ(table.holds_whole_table(), GetParam().size >= GetParam().offset + 884);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableOffset,
                         ::testing::Values(offset_case{22793412, 7196376},
                                           offset_case{22793411, 7205160},
                                           offset_case{22793413, 7205160}, offset_case{0, 7205160},
                                           offset_case{100, 7205160}));

TEST(ReadEntry, FindsFirstAndLastTeamAtTheirOffsets) {
    scratch_dir dir;
    for (std::uint64_t size : {short_build_size, short_build_size + 1}) {
        make_sized_file("game.exe", size);
        const std::uint64_t offset = size == short_build_size ? 7196376 : 7205160;
        put_bytes("game.exe", offset, {0x34, 0x12, 0x02, 0x00});
        put_bytes("game.exe", offset + 880, {0xFF, 0xFF, 0xFF, 0xFF});
        put_bytes("game.exe", offset + 884, {0x99, 0x99});  // just past the table
        EXPECT_EQ(entry_of("game.exe", 0), (chant_entry{0x1234, 2}));
        EXPECT_EQ(entry_of("game.exe", 220), (chant_entry{65535, 65535}));
        const chant_table table = table_of("game.exe");
        EXPECT_EQ(table[0], (chant_entry{0x1234, 2}));
        EXPECT_EQ(table[220], (chant_entry{65535, 65535}));
    }
}

// The file ends inside the table: the BIN ID of team 1 starts on the last
// byte, everything after it is absent.
TEST(ReadEntry, FieldsPastTheEndReadAsTheirAvailableBytes) {
    scratch_dir dir;
    write_file("short.exe", std::string(100, '\0') + std::string("\x01\x02\x03\x04\x05", 5));
    const system::file exe = system::file::open_existing("short.exe", system::file::access::read);
    const table_location at_100{exe.size_when_opened(), 100};
    EXPECT_EQ(read_entry(exe, at_100, team(0)), (chant_entry{0x0201, 0x0403}));
    EXPECT_EQ(read_entry(exe, at_100, team(1)), (chant_entry{0x05, 0}));
    EXPECT_EQ(read_entry(exe, at_100, team(2)), (chant_entry{0, 0}));
    const chant_table table = read_table(exe, at_100);
    EXPECT_EQ(table[0], (chant_entry{0x0201, 0x0403}));
    EXPECT_EQ(table[1], (chant_entry{0x05, 0}));
    EXPECT_EQ(table[220], (chant_entry{0, 0}));
}

class WriteEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        make_sized_file("game.exe", size_);
        before_ = read_file("game.exe");
    }
    void write(int t, std::uint16_t bin_id, std::uint16_t archive_index) {
        system::file file =
            system::file::open_existing("game.exe", system::file::access::read_write);
        write_entry(file, {file.size(), offset_}, team(t), {bin_id, archive_index});
    }

    scratch_dir dir_;
    // A small file keeps the comparison cheap; the offset is the caller's.
    std::uint64_t offset_ = 64;
    std::uint64_t size_ = 64 + table_size;
    std::string before_;
};

TEST_F(WriteEntry, ChangesExactlyFourBytesAndKeepsTheSize) {
    write(220, 0x1234, 3);
    const std::string after = read_file("game.exe");
    ASSERT_EQ(after.size(), size_);
    std::string expected = before_;
    expected.replace(offset_ + 880, 4, std::string("\x34\x12\x03\x00", 4));
    EXPECT_EQ(after, expected);
}

// A Team ID can only be made for a place inside the table, so no write can
// land outside it.
TEST(TeamId, ExistsOnlyInsideTheTable) {
    for (long long inside : {0LL, 1LL, 219LL, 220LL}) {
        ASSERT_TRUE(team_id::from(inside)) << inside;
        EXPECT_EQ(team_id::from(inside)->value(), inside);
    }
    for (long long outside : {-1LL, 221LL, 65536LL, -(1LL << 40), 1LL << 40}) {
        EXPECT_FALSE(team_id::from(outside)) << outside;
    }
}

TEST_F(WriteEntry, NeverLengthensAFileThatEndsInsideTheTable) {
    std::filesystem::resize_file("game.exe", size_ - 1);
    EXPECT_THROW(write(0, 1, 1), table_too_short);
    EXPECT_EQ(read_file("game.exe"), before_.substr(0, size_ - 1));
}

}  // namespace
}  // namespace tarvolo
