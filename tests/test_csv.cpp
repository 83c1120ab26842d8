/*
 * Feeds byte strings held in memory to csv_reader and checks the rows, fields and starting line
 * numbers it gives back, then checks the text csv_line writes. The tables of cases cover the
 * dialect, text that straddles a refill of the reader's buffer, and rows over the length limit;
 * single tests cover the exact limit, a source that throws, other separators and writing. Tests
 * that expect whole rows go through read_all, which calls next_row until it gives nothing. Tests
 * of the limit and of failure drive the reader themselves, since they look at how the reading
 * stops.
 */
#include "tarvolo/map/csv.hpp"

#include <gtest/gtest.h>

#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace map;
using system::io_failure;

using rows = std::vector<std::vector<std::string>>;

// The expected rows and lines run in parallel, one line number for each row. Numbers count from 1
// and count physical lines, so they run ahead of the row count once a quoted field holds line
// breaks.
struct reader_case {
    const char* name;
    std::string input;
    rows expected;
    std::vector<std::size_t> lines;  // where each row starts
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// reader_case. A failing case is then shown by its name, not as a dump of the object's bytes.
void PrintTo(const reader_case& c, std::ostream* os) {
    *os << c.name;
}

// A row marked too long is not told apart here: it would show up as a last row without fields.
std::pair<rows, std::vector<std::size_t>> read_all(const std::string& input, char separator = ',') {
    string_source in(input);
    csv_reader reader(in, separator);
    std::pair<rows, std::vector<std::size_t>> result;
    while (auto row = reader.next_row()) {
        result.first.push_back(row->fields);
        result.second.push_back(row->line);
    }
    return result;
}

class CsvReader : public ::testing::TestWithParam<reader_case> {};

TEST_P(CsvReader, ReadsRowsByTheDefaultDialect) {
    const auto [fields, lines] = read_all(GetParam().input);
    EXPECT_EQ(fields, GetParam().expected);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, CsvReader,
    ::testing::Values(
        reader_case{"empty_input", "", {}, {}},
        reader_case{"crlf_rows", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        reader_case{"lf_rows", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        reader_case{"lone_cr_rows", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        reader_case{"mixed_line_ends", "a\r\nb\nc\rd", {{"a"}, {"b"}, {"c"}, {"d"}}, {1, 2, 3, 4}},
        reader_case{"last_row_without_line_end", "a,b", {{"a", "b"}}, {1}},
        reader_case{
            "blank_line_is_a_row_without_fields", "a\r\n\r\nb\r\n", {{"a"}, {}, {"b"}}, {1, 2, 3}},
        reader_case{"blank_line_at_the_end", "a\r\n\r\n", {{"a"}, {}}, {1, 2}},
        reader_case{"two_crs_are_two_line_ends", "a\r\rb", {{"a"}, {}, {"b"}}, {1, 2, 3}},
        reader_case{"blanks_belong_to_the_field", " a , b ,\t", {{" a ", " b ", "\t"}}, {1}},
        reader_case{"empty_fields", ",,\r\n,", {{"", "", ""}, {"", ""}}, {1, 2}},
        reader_case{"trailing_comma", "1,2,\r\n", {{"1", "2", ""}}, {1}},
        reader_case{"quoted_comma", "\"a,b\",c", {{"a,b", "c"}}, {1}},
        reader_case{"doubled_quote", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}, {1}},
        reader_case{"empty_quoted_field", "\"\",x", {{"", "x"}}, {1}},
        reader_case{"quoted_line_breaks_keep_bytes_and_count_lines",
                    "\"a\r\nb\nc\rd\",e\r\nnext",
                    {{"a\r\nb\nc\rd", "e"}, {"next"}},
                    {1, 5}},
        reader_case{"text_after_closing_quote_joins_the_field", "\"ab\"cd,e", {{"abcd", "e"}}, {1}},
        reader_case{
            "quote_inside_unquoted_field_is_literal", "ab\"cd\",e", {{"ab\"cd\"", "e"}}, {1}},
        reader_case{"blank_before_quote_makes_it_literal", " \"a,b\"", {{" \"a", "b\""}}, {1}},
        reader_case{"end_inside_quoted_field_ends_the_row", "x,\"abc", {{"x", "abc"}}, {1}},
        reader_case{"end_right_after_opening_quote", "x,\"", {{"x", ""}}, {1}},
        reader_case{"quoted_field_then_line_end", "\"a\"\r\n\"b\"", {{"a"}, {"b"}}, {1, 2}},
        reader_case{"nul_and_high_bytes_are_ordinary",
                    std::string("a\0\xff,b", 5),
                    {{std::string("a\0\xff", 3), "b"}},
                    {1}}),
    testing::case_name);

TEST(CsvReaderLongInput, ReadsAcrossBufferRefills) {
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        input += std::to_string(i) + ",\"x\r\ny\"," + std::string(i % 7, ' ') + "\r\n";
    }
    const auto [fields, lines] = read_all(input);
    // Must stop the test on a mismatch, since the checks below index row 2999.
    ASSERT_EQ(fields.size(), 3000u);
    EXPECT_EQ(fields[2999],
              (std::vector<std::string>{"2999", "x\r\ny", std::string(2999 % 7, ' ')}));
    EXPECT_EQ(lines[2999], 2 * 2999 + 1u);
}

// Where the reader's buffer is filled again (every 64 KiB): the text that
// straddles a refill is read as it would be anywhere else, and the rows
// after it are all there.
struct refill_case {
    const char* name;
    std::string before;  // ends just before the refill
    std::string after;   // starts it
    // The rows that before and after give together, once the test has added a line end.
    rows read;
};

void PrintTo(const refill_case& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderAtARefill : public ::testing::TestWithParam<refill_case> {};

TEST_P(CsvReaderAtARefill, ReadsAsAnywhereElse) {
    // Has to match the reader's buffer size. With another value the cases would still pass, but
    // their text would no longer straddle a refill.
    constexpr std::size_t refill = 1 << 16;
    const refill_case& c = GetParam();
    // Rows of padding up to where `before` must start.
    rows expected;
    std::string input;
    // Fills the space before the refill to the exact byte. While more than 1000 bytes are left, a
    // row is 998 letters and CR LF; the last row takes what remains, with a lone LF. With a
    // two-byte before, 65 rows take 65000 of 65534 bytes, and the last is 533 letters and LF.
    while (input.size() < refill - c.before.size()) {
        const std::size_t room = refill - c.before.size() - input.size();
        const std::string padding(std::min<std::size_t>(room, 1000) - (room > 1000 ? 2 : 1), 'p');
        input += padding + (room > 1000 ? "\r\n" : "\n");
        expected.push_back({padding});
    }
    ASSERT_EQ(input.size() + c.before.size(), refill);
    input += c.before + c.after + "\r\nnext,row\r\n";
    expected.insert(expected.end(), c.read.begin(), c.read.end());
    expected.push_back({"next", "row"});
    const auto [fields, lines] = read_all(input);
    EXPECT_EQ(fields, expected);
    // No row here has a line break inside quotes, so the last row's line equals the number of
    // rows. In the crlf_split case, an LF taken for a second line end would add a row and shift
    // this number.
    EXPECT_EQ(lines.back(), expected.size()) << "a line end counted twice or not at all";
}

// In doubled_quote_split and closing_quote_then_separator the buffer ends on a quote whose meaning
// depends on the first byte after the refill: another quote makes it literal, a comma closes the
// field.
INSTANTIATE_TEST_SUITE_P(
    Boundary, CsvReaderAtARefill,
    ::testing::Values(
        refill_case{"quote_inside_an_unquoted_field", "ab", "\"cd\",e", {{"ab\"cd\"", "e"}}},
        refill_case{"quote_opening_a_field", "x,", "\"a,b\",c", {{"x", "a,b", "c"}}},
        refill_case{"doubled_quote_split", "\"say \"", "\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        refill_case{"closing_quote_then_separator", "\"a,b\"", ",c", {{"a,b", "c"}}},
        refill_case{"crlf_split", "a,b\r", "\nc", {{"a", "b"}, {"c"}}}),
    testing::case_name);

struct long_row_case {
    const char* name;
    std::string input;
    std::size_t rows_before;
    std::size_t line;  // the long row's
};

void PrintTo(const long_row_case& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderLongRow : public ::testing::TestWithParam<long_row_case> {};

// A row longer than any map's ends the reading there, marked too long at
// its line, whatever fills it; the rows before it are read whole, and
// nothing after it.
TEST_P(CsvReaderLongRow, EndsTheReadingAtThatRow) {
    string_source in(GetParam().input);
    csv_reader reader(in);
    std::size_t rows_read = 0;
    std::optional<csv_row> row;
    // Stops at the long row without counting it, or at the end of input, where row is empty and
    // the assertion below fails.
    while ((row = reader.next_row()) && !row->too_long) {
        ++rows_read;
    }
    ASSERT_TRUE(row) << "the long row was read";
    EXPECT_EQ(row->line, GetParam().line);
    EXPECT_TRUE(row->fields.empty());
    EXPECT_FALSE(reader.next_row());
    EXPECT_EQ(rows_read, GetParam().rows_before);
}

// The four cases of 1 << 20 bytes rely on that size being above longest_row. In open_quote the
// line feeds lie inside the quotes, so they end no row, and the line reported is still the one
// where the row starts.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CsvReaderLongRow,
    ::testing::Values(long_row_case{"one_line_without_end", "h\r\n" + std::string(1 << 20, 'x'), 1,
                                    2},
                      long_row_case{"commas", "h\r\n1,2,\r\n" + std::string(1 << 20, ','), 2, 3},
                      long_row_case{"nul_bytes", std::string(1 << 20, '\0'), 0, 1},
                      long_row_case{"open_quote", "h\n\"" + std::string(1 << 20, '\n'), 1, 2},
                      long_row_case{"one_byte_too_long",
                                    "h\n" + std::string(csv_reader::longest_row + 1, 'x'), 1, 2}),
    testing::case_name);

TEST(CsvReaderLongRowLimit, HoldsARowOfExactlyTheLimit) {
    // The line end counts: the longest row has room for its CR LF.
    const std::string longest(csv_reader::longest_row - 2, 'x');
    const std::string input = "h\r\n" + longest + "\r\n1,2,3\r\n";
    string_source in(input);
    csv_reader reader(in);
    ASSERT_TRUE(reader.next_row());
    const auto row = reader.next_row();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->fields, std::vector<std::string>{longest});
    EXPECT_TRUE(reader.next_row());
}

// A source whose reads fail partway, as a failing disk would.
class failing_source : public byte_source {
  public:
    std::size_t read(char* into, std::size_t count) override {
        if (served_) {
            throw io_failure(system::file_step::read, "map.csv",
                             system::failure_cause::device_failure, 5);
        }
        served_ = true;
        return string_source("a,b\n").read(into, count);
    }

  private:
    bool served_ = false;
};

// The failure reaches the caller as it was thrown, with its cause.
TEST(CsvReaderFailure, AFailedReadReachesTheCallerWhole) {
    failing_source source;
    csv_reader reader(source);
    try {
        while (reader.next_row()) {
        }
        // Without this, a reader that swallowed the failure and ended normally would pass.
        FAIL() << "the failed read was not reported";
    } catch (const io_failure& e) {
        EXPECT_EQ(e.path(), "map.csv");
        EXPECT_EQ(e.cause(), system::failure_cause::device_failure);
        EXPECT_EQ(e.system_error(), 5);
    }
}

// Another separator splits the rows alike, quotes and all; a comma is then
// part of a field.
TEST(CsvReaderSeparator, SemicolonsAndTabsSplitAsCommasDo) {
    EXPECT_EQ(read_all("1;\"2;x\";a,b\r\n3;;\r\n", ';').first,
              (rows{{"1", "2;x", "a,b"}, {"3", "", ""}}));
    EXPECT_EQ(read_all("1\t2\tx_text.afs\n", '\t').first, (rows{{"1", "2", "x_text.afs"}}));
}

// A comma, a quote, an LF or a CR makes a field quoted, with inner quotes doubled; a space or an
// empty field does not. The line ends in CR LF.
TEST(CsvLine, QuotesOnlyFieldsThatNeedIt) {
    EXPECT_EQ(csv_line({"Team ID", "BIN ID", "AFS FILE"}), "Team ID,BIN ID,AFS FILE\r\n");
    EXPECT_EQ(csv_line({"7", "65535", ""}), "7,65535,\r\n");
    EXPECT_EQ(csv_line({"a,b", "say \"hi\"", "x\ny", "x\ry"}),
              "\"a,b\",\"say \"\"hi\"\"\",\"x\ny\",\"x\ry\"\r\n");
}

}  // namespace
}  // namespace tarvolo
