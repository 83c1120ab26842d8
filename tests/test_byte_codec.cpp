/*
 * Checks the byte conversions that table fields go through, both low byte first: to_dec reads a
 * run of bytes as one unsigned number, and tobytes writes a 16-bit number as exactly two bytes.
 */
#include "tarvolo/table/byte_codec.hpp"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

struct to_dec_case {
    byte_string bytes;
    std::uint64_t value;
};

class ToDec : public ::testing::TestWithParam<to_dec_case> {};

TEST_P(ToDec, ReadsLittleEndianUnsigned) {
    EXPECT_EQ(to_dec(GetParam().bytes.data(), GetParam().bytes.size()), GetParam().value);
}

// The first byte weighs 1 and the second 256, so {0x34, 0x12} gives 0x34 + 0x12 * 256 = 0x1234. No
// bytes at all give 0.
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

// 0x1234 tells the two byte orders apart; 0 and 65535 could not, having two equal bytes.
INSTANTIATE_TEST_SUITE_P(Values, ToBytes,
                         ::testing::Values(tobytes_case{0, {0x00, 0x00}},
                                           tobytes_case{1, {0x01, 0x00}},
                                           tobytes_case{256, {0x00, 0x01}},
                                           tobytes_case{0x1234, {0x34, 0x12}},
                                           tobytes_case{65535, {0xFF, 0xFF}}));

}  // namespace
}  // namespace tarvolo
