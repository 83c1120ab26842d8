/*
 * Checks where the chant table lies in a game file, how its 221 four-byte entries are read and
 * written, and when a table is doubted. An executable takes the table's offset from the file's
 * size; reads decode a BIN ID and an archive index, two bytes each and low byte first, and writes
 * go to runs of entries that start at a team_id. Tests that touch files set up a scratch_dir
 * first, because they name files such as game.exe without a folder.
 */
#include "tarvolo/table/chant_table.hpp"

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/executable.hpp"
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
    const executable exe = executable::open("game.exe", executable::access::read);
    const table_location table = exe.location();
    EXPECT_EQ(table.offset, GetParam().offset);
    EXPECT_EQ(table.file_size, GetParam().size);
    // The table takes 221 * 4 = 884 bytes, so a file of 100 bytes gets an offset but holds no
    // whole table.
    EXPECT_EQ(table.holds_whole_table(), GetParam().size >= GetParam().offset + 884);
}

// One exact size, 22793412 bytes, selects 7196376; a byte less, a byte more or an empty file falls
// back to 7205160.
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
        // Team 220 is the last entry, at 220 * 4 = 880.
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
TEST(ReadTable, FieldsPastTheEndReadAsTheirAvailableBytes) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    const chant_table table = decode_table(bytes, sizeof(bytes));
    EXPECT_EQ(table[0], (chant_entry{0x0201, 0x0403}));
    // Only the low byte of this BIN ID is there, so 0x05 reads as 5 and the absent index as 0.
    EXPECT_EQ(table[1], (chant_entry{0x05, 0}));
    EXPECT_EQ(table[2], (chant_entry{0, 0}));
    EXPECT_EQ(table[220], (chant_entry{0, 0}));
}

TEST(ReadTable, OfAFileShorterThanItsOffsetIsZeros) {
    scratch_dir dir;
    // The filler is not zero, so bytes taken from the wrong place would read as 0x7F7F and show.
    write_file("short.exe", std::string(100, '\x7f'));
    EXPECT_EQ(table_of("short.exe"), chant_table{});
}

class WriteEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        make_executable("game.exe");
        // The window takes 16 bytes on either side of the table, so a write that strays past its
        // edges is seen too.
        before_ = bytes_at("game.exe", offset_ - 16, table_size + 32);
    }
    void write(int t, std::uint16_t bin_id, std::uint16_t archive_index) {
        executable exe = executable::open("game.exe", executable::access::update);
        exe.write_entries(team(t), {{bin_id, archive_index}});
        exe.close();
    }

    scratch_dir dir_;
    std::uint64_t offset_ = other_build_offset;
    std::uint64_t size_ = short_build_size + 1;
    std::string before_;
};

TEST_F(WriteEntry, ChangesExactlyFourBytesAndKeepsTheSize) {
    write(220, 0x1234, 3);
    ASSERT_EQ(std::filesystem::file_size("game.exe"), size_);
    std::string expected = before_;
    // Entry 220 starts at 16 + 880 in the window. The explicit length of 4 keeps the final zero
    // byte, where a plain literal would end early.
    expected.replace(16 + 880, 4, std::string("\x34\x12\x03\x00", 4));
    EXPECT_EQ(bytes_at("game.exe", offset_ - 16, table_size + 32), expected);
}

// A Team ID can only be made for a place inside the table, so no write can
// land outside it.
TEST(TeamId, ExistsOnlyInsideTheTable) {
    for (long long inside : {0LL, 1LL, 219LL, 220LL}) {
        ASSERT_TRUE(team_id::from(inside)) << inside;
        EXPECT_EQ(team_id::from(inside)->value(), inside);
    }
    // 65536 cut to 16 bits, or 2^40 cut to 32, would become 0 and pass for team 0, so the range
    // must be checked on the full value.
    for (long long outside : {-1LL, 221LL, 65536LL, -(1LL << 40), 1LL << 40}) {
        EXPECT_FALSE(team_id::from(outside)) << outside;
    }
}

// Entries of teams that follow one another go out together, each in its
// place; the table's last entry is as far as a run may go.
TEST_F(WriteEntry, RunOfEntriesLandsInTheirPlaces) {
    {
        executable exe = executable::open("game.exe", executable::access::update);
        exe.write_entries(team(218), {{1, 2}, {3, 4}, {0xFFFF, 0x0102}});
        // Three entries from team 219 would need places 219 to 221, one past the end. The
        // comparison below also shows that the refused run wrote nothing, since its first entry
        // would have replaced {3, 4} at team 219.
        EXPECT_THROW(exe.write_entries(team(219), {{1, 2}, {3, 4}, {5, 6}}), std::logic_error);
    }
    std::string expected = before_;
    expected.replace(16 + 872, 12,
                     std::string("\x01\x00\x02\x00\x03\x00\x04\x00\xff\xff\x02\x01", 12));
    EXPECT_EQ(bytes_at("game.exe", offset_ - 16, table_size + 32), expected);
}

TEST_F(WriteEntry, NeverLengthensAFileThatEndsInsideTheTable) {
    // One byte of the table is missing. Team 0's own entry is still whole, yet the write is
    // refused, because the whole table must be present.
    std::filesystem::resize_file("game.exe", offset_ + table_size - 1);
    EXPECT_THROW(write(0, 1, 1), std::logic_error);
    EXPECT_EQ(std::filesystem::file_size("game.exe"), offset_ + table_size - 1);
    EXPECT_EQ(bytes_at("game.exe", offset_ - 16, 20), before_.substr(0, 20));
}

// The game's table names an archive in every entry; a file that is not the
// game, read at the table's offset, gives indexes all over 0-65535.
struct doubt_case {
    const char* name;
    int without_archive;  // entries given index 4 + t at the table's offset
    bool other_offset_is_whole;
    bool doubted;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const doubt_case& c, std::ostream* os) {
    *os << c.name;
}

class TableDoubt : public ::testing::TestWithParam<doubt_case> {};

TEST_P(TableDoubt, ComesFromEntriesThatNameNoArchive) {
    scratch_dir dir;
    const doubt_case& c = GetParam();
    make_executable("game.exe");
    for (int t = 0; t < c.without_archive; ++t) {
        // Archives have the indexes 0 to 3, so 4 + t names none of them.
        put_entry("game.exe", other_build_offset, t, 1, static_cast<std::uint16_t>(4 + t));
    }
    if (!c.other_offset_is_whole) {
        // Bytes that are no table at the other known offset.
        for (int t = 0; t < team_count; ++t) {
            // This range ends at 7196376 + 884 = 7197260, short of the first table at 7205160, so
            // neither fill disturbs the other.
            put_entry("game.exe", short_build_offset, t, 1, 0xFFFF);
        }
    }
    const executable exe = executable::open("game.exe", executable::access::read);
    const std::optional<unlikely_table> doubt = exe.doubt_about(exe.read_table());
    ASSERT_EQ(doubt.has_value(), c.doubted);
    if (doubt) {
        EXPECT_EQ(doubt->entries_without_archive, static_cast<std::size_t>(c.without_archive));
        EXPECT_EQ(doubt->offset, other_build_offset);
        // The other known offset is proposed only when the entries there look like a table.
        EXPECT_EQ(doubt->likely_offset.has_value(), c.other_offset_is_whole);
        if (doubt->likely_offset) {
            EXPECT_EQ(*doubt->likely_offset, short_build_offset);
        }
    }
}

// The limit is a tenth of 221 entries, 22.1: with 22 there is no doubt, with 23 there is.
INSTANTIATE_TEST_SUITE_P(Tables, TableDoubt,
                         ::testing::Values(doubt_case{"the_game", 0, true, false},
                                           doubt_case{"a_tenth_without_archive", 22, true, false},
                                           doubt_case{"more_than_a_tenth", 23, false, true},
                                           doubt_case{"all_but_two", 219, false, true},
                                           doubt_case{"another_build", 221, true, true}),
                         testing::case_name);

struct to_dec_case {
    byte_string bytes;
    std::uint64_t value;
};

class ToDec : public ::testing::TestWithParam<to_dec_case> {};

TEST_P(ToDec, ReadsLittleEndianUnsigned) {
    EXPECT_EQ(to_dec(GetParam().bytes.data(), GetParam().bytes.size()), GetParam().value);
}

// The second byte weighs 256 times the first: {0x00, 0x01} is 256 and {0x01, 0x00} is 1.
INSTANTIATE_TEST_SUITE_P(Bytes, ToDec,
                         ::testing::Values(to_dec_case{{}, 0}, to_dec_case{{0x7F}, 0x7F},
                                           to_dec_case{{0xFF}, 255}, to_dec_case{{0x01, 0x00}, 1},
                                           to_dec_case{{0x00, 0x01}, 256},
                                           to_dec_case{{0x34, 0x12}, 0x1234},
                                           to_dec_case{{0xFF, 0xFF}, 65535}));

struct tobytes_case {
    std::uint16_t value;
    std::array<std::uint8_t, 2> bytes;
};

class ToBytes : public ::testing::TestWithParam<tobytes_case> {};

TEST_P(ToBytes, WritesLowByteFirst) {
    EXPECT_EQ(tobytes(GetParam().value), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Values, ToBytes,
                         ::testing::Values(tobytes_case{0, {0x00, 0x00}},
                                           tobytes_case{1, {0x01, 0x00}},
                                           tobytes_case{256, {0x00, 0x01}},
                                           tobytes_case{0x1234, {0x34, 0x12}},
                                           tobytes_case{65535, {0xFF, 0xFF}}));

}  // namespace
}  // namespace tarvolo
