/*
 * Checks read_data, which takes a file name, a position and a count and returns the bytes, against
 * a five-byte file. The ranges lie inside the file, across its end and past it. A second test
 * names a missing file and a folder and expects io_failure.
 */
#include "tarvolo/table/file_reading.hpp"

#include <gtest/gtest.h>

#include "tarvolo/map/malformed_data.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using system::io_failure;

using testing::scratch_dir;
using testing::write_file;

struct read_case {
    std::uint64_t pos;
    std::size_t grab;
    byte_string expected;
};

class ReadData : public ::testing::TestWithParam<read_case> {};

TEST_P(ReadData, ReturnsWhatLiesInsideTheFile) {
    scratch_dir dir;
    write_file("data.bin", std::string("\x01\x02\x03\x04\x05", 5));
    EXPECT_EQ(read_data("data.bin", GetParam().pos, GetParam().grab), GetParam().expected);
}

// Position 5 is just past the last byte and position 100 far past it; both must give an empty
// byte_string, not an exception.
INSTANTIATE_TEST_SUITE_P(Ranges, ReadData,
                         ::testing::Values(read_case{0, 2, {0x01, 0x02}},
                                           read_case{3, 2, {0x04, 0x05}}, read_case{4, 2, {0x05}},
                                           read_case{5, 2, {}}, read_case{100, 2, {}},
                                           read_case{0, 0, {}},
                                           read_case{0, 100, {1, 2, 3, 4, 5}}));

TEST(ReadDataFailures, AreIoFailures) {
    scratch_dir dir;
    std::filesystem::create_directory("folder");
    EXPECT_THROW(read_data("missing.bin", 0, 2), io_failure);
    EXPECT_THROW(read_data("folder", 0, 2), io_failure);
    EXPECT_THROW(file_size_of("missing.bin"), io_failure);
}

}  // namespace
}  // namespace tarvolo
