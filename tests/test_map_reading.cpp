/*
 * Checks how one CSV row of a map turns into either a map_entry or a malformed_data value, and how
 * a faulty field's text is shown. Rows are built in memory by row() and handed to entry_of_row,
 * whose variant result is opened by two helpers: entry() takes the good alternative, wrong_with()
 * the bad one. A fault is compared part by part, as problem, line, field, text and limit, not as a
 * finished sentence. Number parsing is tested apart from rows, through its own table.
 */
#include "tarvolo/map/map_reading.hpp"

#include <optional>
#include <variant>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace map;

struct number_case {
    const char* text;
    // Empty where the text must be refused, which keeps a refusal distinct from a parsed 0.
    std::optional<long long> value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// number_case; without it a failure would print the struct as raw bytes.
void PrintTo(const number_case& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class WholeNumber : public ::testing::TestWithParam<number_case> {};

TEST_P(WholeNumber, AcceptsSignedDecimalsWithBlanksAround) {
    EXPECT_EQ(parse_whole_number(GetParam().text), GetParam().value);
}

// Leading zeros stay decimal, so "007" is 7. 9223372036854775807 is the largest signed 64-bit
// value, and one more must be refused, not wrapped or clamped. Blanks and tabs are accepted around
// the number but not inside it or after its sign, and a line feed does not count as a blank.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumber,
    ::testing::Values(number_case{"0", 0}, number_case{"42", 42}, number_case{"+42", 42},
                      number_case{"-42", -42}, number_case{"-0", 0}, number_case{"007", 7},
                      number_case{" \t12 \t", 12}, number_case{"65536", 65536},
                      number_case{"9223372036854775807", 9223372036854775807LL},
                      number_case{"9223372036854775808", std::nullopt},
                      number_case{"99999999999999999999999", std::nullopt},
                      number_case{"", std::nullopt}, number_case{"  ", std::nullopt},
                      number_case{"+", std::nullopt}, number_case{"-", std::nullopt},
                      number_case{"12.5", std::nullopt}, number_case{"1e3", std::nullopt},
                      number_case{"0x10", std::nullopt}, number_case{"1 2", std::nullopt},
                      number_case{"+-1", std::nullopt}, number_case{"- 1", std::nullopt},
                      number_case{"1_000", std::nullopt}, number_case{"12\n", std::nullopt},
                      number_case{"\xd9\xa3", std::nullopt}));

csv_row row(std::vector<std::string> fields, std::size_t line = 7) {
    return {fields, line};
}

// What is wrong with a row, or nothing.
std::optional<malformed_data> wrong_with(const csv_row& r, const map_columns& columns = {}) {
    const auto checked = entry_of_row(r, columns);
    // Points into checked, so the fault is copied into the returned optional before checked goes
    // out of scope.
    const auto* wrong = std::get_if<malformed_data>(&checked);
    return wrong ? std::optional<malformed_data>(*wrong) : std::nullopt;
}

// For rows that must be accepted: std::get throws std::bad_variant_access on a refused row, which
// fails the calling test.
map_entry entry(const csv_row& r, const map_columns& columns = {}) {
    return std::get<map_entry>(entry_of_row(r, columns));
}

TEST(MapRow, ReadsFieldsByPositionAndIgnoresExtraOnes) {
    const map_entry checked = entry(row({" 12 ", "\t65535", "x_text.afs", "extra", "fields"}));
    EXPECT_EQ(checked.team.value(), 12);
    EXPECT_EQ(checked.bin_id, 65535);
    EXPECT_EQ(checked.archive.index, 3);
    EXPECT_TRUE(checked.archive.exact);
    EXPECT_EQ(checked.line, 7u);
}

// Where the header names the columns elsewhere, the row is read there.
TEST(MapRow, ReadsTheColumnsWhereTheHeaderPutsThem) {
    // Positions count from 0 in the order team, BIN ID, label: {2, 3, 0} reads "12", "65535" and
    // "x_text.afs", and leaves the "1" in field 1 alone.
    const map_entry checked = entry(row({"x_text.afs", "1", "12", "65535"}), {2, 3, 0});
    EXPECT_EQ(checked.team.value(), 12);
    EXPECT_EQ(checked.bin_id, 65535);
    EXPECT_EQ(checked.archive.index, 3);
    // Three fields are enough for the default columns, but here BIN ID sits at position 3, so the
    // row needs a fourth.
    EXPECT_TRUE(wrong_with(row({"x_text.afs", "1", "12"}), {2, 3, 0}));
}

// A label that is not exactly one of the four stands for archive 0, and the
// entry says so, for the import's check to ask about it; an empty one is told
// apart.
TEST(MapRow, InexactLabelIsArchiveZeroAndSaysSo) {
    // The match is byte for byte: a leading blank, which a number may have, or a change of case
    // already makes a label inexact.
    for (const char* label : {"", " x_text.afs", "X_TEXT.AFS", "1234"}) {
        const map_entry checked = entry(row({"5", "111", label}));
        EXPECT_EQ(checked.archive.index, 0) << label;
        EXPECT_FALSE(checked.archive.exact) << label;
        EXPECT_EQ(checked.archive.empty, *label == '\0') << label;
    }
}

// What is wrong, with its line, field, text and limit, for the user's line.
struct fault_case {
    const char* name;
    csv_row row;
    malformed_data::problem problem;
    std::size_t line;
    // Empty when the row is too short, since no single field is to blame.
    std::string field;
    std::string text;
    // Its meaning follows the problem: the highest accepted value for out_of_range, the number of
    // fields found for too_few_fields, and 0 for not_a_number.
    long long limit;
};

class MapRowFault : public ::testing::TestWithParam<fault_case> {};

TEST_P(MapRowFault, NamesTheLineTheFieldAndTheFault) {
    const fault_case& c = GetParam();
    const std::optional<malformed_data> wrong = wrong_with(c.row);
    // Stops the test here when the row was accepted, because the lines below dereference the
    // optional.
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->what_is_wrong(), c.problem);
    EXPECT_EQ(wrong->line(), c.line);
    EXPECT_EQ(wrong->field(), c.field);
    EXPECT_EQ(wrong->text(), c.text);
    EXPECT_EQ(wrong->limit(), c.limit);
}

using problem = malformed_data::problem;

// The range cases sit just past each end: 65536 and -1 for BIN ID, 221 and -1 for Team ID. In
// "one_field" the semicolons are inside a single string, and entry_of_row does not split it again,
// so the count is 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, MapRowFault,
    ::testing::Values(
        fault_case{"bin_too_big", row({"1", "65536", ""}), problem::out_of_range, 7, "BIN ID",
                   "65536", 65535},
        fault_case{"bin_negative", row({"1", "-1", ""}), problem::out_of_range, 7, "BIN ID", "-1",
                   65535},
        fault_case{"team_too_big", row({"221", "1", ""}), problem::out_of_range, 7, "Team ID",
                   "221", 220},
        fault_case{"team_negative", row({"-1", "1", ""}), problem::out_of_range, 7, "Team ID", "-1",
                   220},
        fault_case{"team_not_whole", row({"1.5", "1", ""}), problem::not_a_number, 7, "Team ID",
                   "1.5", 0},
        fault_case{"one_field", row({"1;2;x_text.afs"}, 2), problem::too_few_fields, 2, "", "", 1},
        fault_case{"no_field", row({}, 3), problem::too_few_fields, 3, "", "", 0},
        fault_case{"two_fields", row({"1", "2"}, 4), problem::too_few_fields, 4, "", "", 2}),
    testing::case_name);

// A field in a stop's line: up to 40 bytes shown whole, a longer one cut
// with "..." (every console's code page has those dots), each control byte
// and DEL by its number; blanks and letters beyond ASCII as they are.
struct shown_case {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const shown_case& c, std::ostream* os) {
    *os << c.name;
}

class FieldShown : public ::testing::TestWithParam<shown_case> {};

TEST_P(FieldShown, InAStopsLine) {
    // The text stands in the BIN ID field, so a new case must not be a valid BIN ID, or there
    // would be no fault to show.
    const std::optional<malformed_data> wrong = wrong_with(row({"1", GetParam().text, ""}));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->text(), GetParam().shown);
}

// The control byte case passes its length, 2, because a string built from the bare literal would
// end at the leading null byte. In "escape_sequence" only the first byte is replaced; the
// printable "[2J" after it stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldShown,
    ::testing::Values(
        shown_case{"forty_bytes_whole", std::string(40, 'x'), std::string(40, 'x')},
        shown_case{"forty_one_bytes_cut", std::string(41, 'x'), std::string(40, 'x') + "..."},
        shown_case{"del_byte", "1\x7f", "1\\x7F"},
        shown_case{"first_and_last_control_bytes", std::string("\0\x1f", 2), "\\x00\\x1F"},
        shown_case{"escape_sequence", "\x1b[2J", "\\x1B[2J"},
        shown_case{"blank_and_letters_kept", "1 a\u00f1o~", "1 a\u00f1o~"}),
    testing::case_name);

TEST(MapRow, FaultyTextStaysOneShortLine) {
    const std::optional<malformed_data> wrong =
        wrong_with(row({"1", "\x1b[2J\r\n" + std::string(100, '9'), ""}));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->text().find_first_of("\r\n\x1b"), std::string::npos) << wrong->text();
    // The raw field has 106 bytes. Keeping its first 40 and then expanding three control bytes to
    // four characters each gives 49, or 52 with the dots, so the bound leaves room for the
    // expansion.
    EXPECT_LT(wrong->text().size(), 60u);
}

}  // namespace
}  // namespace tarvolo
