/*
 * Checks how one CSV row of a map becomes a map_entry where entry_of_row returns the entry itself
 * and throws malformed_data for a row it cannot use. Accepted rows are compared member by member.
 * Refused ones go through diagnostic_of, which turns the exception into its what() text, so the
 * exact wording of each message is under test. parse_whole_number reports a refusal by an empty
 * optional instead, and has its own table.
 */
#include "tarvolo/map/map_rows.hpp"

#include <gtest/gtest.h>

#include "tarvolo/map/malformed_data.hpp"

namespace tarvolo {
namespace {

struct number_case {
    const char* text;
    // std::nullopt marks a text that must be refused as a whole, even where it starts with digits,
    // as "12.5" does.
    std::optional<long long> value;
};

// Quotes make blanks at either end of the text visible in a failure message.
void PrintTo(const number_case& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class WholeNumber : public ::testing::TestWithParam<number_case> {};

TEST_P(WholeNumber, AcceptsSignedDecimalsWithBlanksAround) {
    EXPECT_EQ(parse_whole_number(GetParam().text), GetParam().value);
}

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

// Runs a reader on a row and gives back the message of the malformed_data it throws. Another
// exception type is not caught here and fails the test through GoogleTest.
std::string diagnostic_of(void (*read)(const csv_row&), const csv_row& r) {
    try {
        read(r);
    } catch (const malformed_data& e) {
        return e.what();
    }
    // Matches none of the expected messages, so a row accepted by mistake shows up as a plain text
    // mismatch.
    return "no failure";
}

// entry_of_row also takes columns and returns an entry, so its address does not fit the void
// (*)(const csv_row&) that diagnostic_of expects; this wrapper uses the default columns and drops
// the result.
void read_row(const csv_row& r) {
    entry_of_row(r);
}

TEST(MapRow, ReadsFieldsByPositionAndIgnoresExtraOnes) {
    const map_entry checked =
        entry_of_row(row({" 12 ", "\t65535", "x_text.afs", "extra", "fields"}));
    EXPECT_EQ(checked.team.value(), 12);
    EXPECT_EQ(checked.bin_id, 65535);
    EXPECT_EQ(checked.archive.index, 3);
    EXPECT_TRUE(checked.archive.exact);
    EXPECT_EQ(checked.line, 7u);
}

// Where the header names the columns elsewhere, the row is read there.
TEST(MapRow, ReadsTheColumnsWhereTheHeaderPutsThem) {
    // The braces give the positions of team, BIN ID and label, counted from 0, so the label comes
    // from the first field and BIN ID from the last.
    const map_entry checked = entry_of_row(row({"x_text.afs", "1", "12", "65535"}), {2, 3, 0});
    EXPECT_EQ(checked.team.value(), 12);
    EXPECT_EQ(checked.bin_id, 65535);
    EXPECT_EQ(checked.archive.index, 3);
    // Without its fourth field the row has nothing at position 3, where BIN ID is to be read, and
    // must be refused.
    EXPECT_THROW(entry_of_row(row({"x_text.afs", "1", "12"}), {2, 3, 0}), malformed_data);
}

// A label that is not exactly one of the four stands for archive 0, and the
// entry says so, for the import's check to ask about it; an empty one is told
// apart.
TEST(MapRow, InexactLabelIsArchiveZeroAndSaysSo) {
    for (const char* label : {"", " x_text.afs", "X_TEXT.AFS", "1234"}) {
        const map_entry checked = entry_of_row(row({"5", "111", label}));
        EXPECT_EQ(checked.archive.index, 0) << label;
        EXPECT_FALSE(checked.archive.exact) << label;
        // Of these labels only "" starts with the terminator, so it alone must be reported as
        // empty; the others are merely inexact.
        EXPECT_EQ(checked.archive.empty, *label == '\0') << label;
    }
}

struct diagnostic_case {
    const char* name;
    void (*read)(const csv_row&);
    csv_row row;
    // The whole message, compared for equality, so a change of wording in malformed_data has to be
    // made here too.
    std::string diagnostic;
};

class MapRowDiagnostic : public ::testing::TestWithParam<diagnostic_case> {};

TEST_P(MapRowDiagnostic, NamesTheLineTheFieldAndTheFault) {
    EXPECT_EQ(diagnostic_of(GetParam().read, GetParam().row), GetParam().diagnostic);
}

// Both ends of a range are tried, and the message quotes the field as written next to the accepted
// range. The field counts 0, 1 and 2 also pin the grammar: "1 field", but "0 fields" and "2
// fields".
INSTANTIATE_TEST_SUITE_P(
    Faults, MapRowDiagnostic,
    ::testing::Values(
        diagnostic_case{"bin_too_big", read_row, row({"1", "65536", ""}),
                        "map line 7: BIN ID \"65536\" is outside 0-65535"},
        diagnostic_case{"bin_negative", read_row, row({"1", "-1", ""}),
                        "map line 7: BIN ID \"-1\" is outside 0-65535"},
        diagnostic_case{"team_too_big", read_row, row({"221", "1", ""}),
                        "map line 7: Team ID \"221\" is outside 0-220"},
        diagnostic_case{"team_negative", read_row, row({"-1", "1", ""}),
                        "map line 7: Team ID \"-1\" is outside 0-220"},
        diagnostic_case{"team_not_whole", read_row, row({"1.5", "1", ""}),
                        "map line 7: Team ID \"1.5\" is not a whole decimal number"},
        diagnostic_case{"one_field", read_row, row({"1;2;x_text.afs"}, 2),
                        "map line 2: the row has 1 field, it needs Team ID, BIN ID and AFS FILE"},
        diagnostic_case{"no_field", read_row, row({}, 3),
                        "map line 3: the row has 0 fields, it needs Team ID, BIN ID and AFS FILE"},
        diagnostic_case{"two_fields", read_row, row({"1", "2"}, 4),
                        "map line 4: the row has 2 fields, it needs Team ID, BIN ID and AFS FILE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapRow, DiagnosticStaysOneShortLine) {
    const std::string text =
        diagnostic_of(read_row, row({"1", "\x1b[2J\r\n" + std::string(100, '9'), ""}));
    EXPECT_EQ(text.find_first_of("\r\n\x1b"), std::string::npos) << text;
    // The words around the field take 51 bytes here, which leaves at most 68 for the field itself;
    // its 106 raw bytes would not fit, so the test fails if the text is not shortened.
    EXPECT_LT(text.size(), 120u);
}

}  // namespace
}  // namespace tarvolo
