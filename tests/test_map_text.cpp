#include "tarvolo/map/map_text.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// The map's text in UTF-16 with its byte-order mark, each unit in `order`.
std::string utf16_file(const std::u16string& units, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::string read_whole(const std::filesystem::path& file) {
    map_text text(system::file::open_existing(file, system::file::access::read));
    std::string read;
    char chunk[1000];
    for (std::size_t got; (got = text.read(chunk, sizeof(chunk))) > 0;) {
        read.append(chunk, got);
    }
    return read;
}

// The text is decoded 64 KiB of the file at a time, the first block after
// the byte-order mark: a character whose two halves lie in two blocks, and a
// last odd byte alone in a block, read as they are.
struct split_case {
    const char* name;
    bool big_endian;
    std::u16string after;  // the units that start at the first block's last unit
    std::string odd_end;   // a byte after the last unit
    std::string decoded;   // what they read as
};

void PrintTo(const split_case& c, std::ostream* os) {
    *os << c.name;
}

class BlockEnds : public ::testing::TestWithParam<split_case> {};

TEST_P(BlockEnds, SplitNoCharacter) {
    const split_case& c = GetParam();
    scratch_dir dir;
    constexpr std::size_t units_in_a_block = (1 << 16) / 2;
    const std::u16string before(units_in_a_block - 1, u'a');
    write_file("map.csv", utf16_file(before + c.after, c.big_endian) + c.odd_end);
    EXPECT_EQ(read_whole("map.csv"), std::string(before.size(), 'a') + c.decoded);
}

const std::u16string trophy = u"\U0001F3C6";  // a surrogate pair
const std::string trophy_utf8 = "\xF0\x9F\x8F\x86";

INSTANTIATE_TEST_SUITE_P(
    Splits, BlockEnds,
    ::testing::Values(
        split_case{"pair_across_blocks_little", false, trophy + u"z", "", trophy_utf8 + "z"},
        split_case{"pair_across_blocks_big", true, trophy + u"z", "", trophy_utf8 + "z"},
        split_case{"high_half_last_in_the_file_little", false, trophy.substr(0, 1), "",
                   "\xEF\xBF\xBD"},
        split_case{"high_half_last_in_the_file_big", true, trophy.substr(0, 1), "", "\xEF\xBF\xBD"},
        split_case{"odd_byte_alone_in_the_next_block_little", false, u"z", "x", "z\xEF\xBF\xBD"},
        split_case{"odd_byte_alone_in_the_next_block_big", true, u"z", "x", "z\xEF\xBF\xBD"}),
    testing::case_name);

// Bytes as a pipe may give them: one at a time.
class dribble final : public byte_source {
  public:
    explicit dribble(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(char* into, std::size_t count) override {
        if (count == 0 || next_ == bytes_.size()) {
            return 0;
        }
        *into = bytes_[next_++];
        return 1;
    }

  private:
    std::string bytes_;
    std::size_t next_ = 0;
};

struct stream_case {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const stream_case& c, std::ostream* os) {
    *os << c.name;
}

class ByteAtATime : public ::testing::TestWithParam<stream_case> {};

// Standard input read once, however little each read gives: the byte-order
// marks are found as in a file, and what follows them is the text.
TEST_P(ByteAtATime, ReadsAsAFileReads) {
    map_text text(std::make_unique<dribble>(GetParam().bytes));
    std::string read;
    char chunk[1000];
    for (std::size_t got; (got = text.read(chunk, sizeof(chunk))) > 0;) {
        read.append(chunk, got);
    }
    EXPECT_EQ(read, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ByteAtATime,
    ::testing::Values(stream_case{"plain", "Team ID,BIN ID\r\n", "Team ID,BIN ID\r\n"},
                      stream_case{"utf8_mark", "\xEF\xBB\xBFTeam", "Team"},
                      stream_case{"utf16_little", utf16_file(u"T\u00e9" + trophy, false),
                                  "T\xC3\xA9" + trophy_utf8},
                      stream_case{"utf16_big", utf16_file(u"T\u00e9", true), "T\xC3\xA9"},
                      stream_case{"two_bytes", "ab", "ab"}, stream_case{"one_byte", "a", "a"},
                      stream_case{"nothing", "", ""}),
    testing::case_name);

}  // namespace
}  // namespace tarvolo
