#include "tarvolo/map/map_refresh.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;
using kind = existing_map::kind;

// What an existing map is to the export: nothing to keep, rows that each
// name a team (kept but for the three columns), or rows it cannot match.
struct found_case {
    const char* name;
    std::string bytes;  // "<none>": no file; "<folder>": a folder in its place
    kind found;
};

void PrintTo(const found_case& c, std::ostream* os) {
    *os << c.name;
}

class ExistingMap : public ::testing::TestWithParam<found_case> {
  protected:
    scratch_dir dir_;
};

TEST_P(ExistingMap, IsMatchedOnlyWhereEachRowNamesATeamOfItsOwn) {
    const found_case& c = GetParam();
    if (c.bytes == "<folder>") {
        std::filesystem::create_directory("map.csv");
    } else if (c.bytes != "<none>") {
        write_file("map.csv", c.bytes);
    }
    EXPECT_EQ(existing_map::read("map.csv").found(), c.found);
}

const std::string named = "Team ID,BIN ID,AFS FILE\r\n";

INSTANTIATE_TEST_SUITE_P(
    Maps, ExistingMap,
    ::testing::Values(
        found_case{"no_file", "<none>", kind::none}, found_case{"a_folder", "<folder>", kind::none},
        found_case{"an_empty_file", "", kind::none}, found_case{"the_header", named, kind::plain},
        found_case{"rows_in_any_order", named + "7,1,\r\n0,2,\r\n", kind::plain},
        found_case{"blank_lines_at_the_end", named + "7,1,\r\n\r\n  \r\n\x1a", kind::plain},
        found_case{"semicolons", "Team ID;BIN ID;AFS FILE\r\n7;1;\r\n", kind::plain},
        found_case{"a_column_added", "Team ID,BIN ID,AFS FILE,Equipo\r\n7,1,,A\r\n", kind::matched},
        found_case{"a_field_added_to_a_row", named + "7,1,,nota\r\n", kind::matched},
        found_case{"columns_named_elsewhere", "Equipo,AFS FILE,Team ID,BIN ID\r\nA,,7,1\r\n",
                   kind::matched},
        found_case{"no_header", "7,1,\r\n8,1,\r\n", kind::unmatched},
        found_case{"a_team_twice", named + "7,1,\r\n7,2,\r\n", kind::unmatched},
        found_case{"team_221", named + "221,1,\r\n", kind::unmatched},
        found_case{"a_team_that_is_no_number", named + "siete,1,\r\n", kind::unmatched},
        found_case{"a_blank_line_between_rows", named + "7,1,\r\n\r\n8,1,\r\n", kind::unmatched},
        found_case{"utf16", "\xFF\xFET\0e\0a\0m\0", kind::unmatched}),
    testing::case_name);

// A row short of fields gets the ones the columns need; one longer keeps
// them all.
TEST(ExistingMapRefreshed, RowsGetTheFieldsTheColumnsNeed) {
    scratch_dir dir;
    write_file("map.csv", "Nota,Team ID,BIN ID,AFS FILE\r\nx,1\r\ny,0,5,0_text.afs,extra\r\n");
    chant_table table{};
    table[0] = {9, 3};
    table[1] = {8, 65535};
    const std::string text = existing_map::read("map.csv").refreshed(table);
    EXPECT_EQ(text.substr(0, text.find("\r\n,2,")),
              "Nota,Team ID,BIN ID,AFS FILE\r\nx,1,8,\r\ny,0,9,x_text.afs,extra");
}

}  // namespace
}  // namespace tarvolo
