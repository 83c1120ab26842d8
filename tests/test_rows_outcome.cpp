/*
 * Checks how the end of a row loop becomes an operation's result and then the text of a message
 * box. Each case feeds one rows_end to outcome_of_rows, once as an import and once as a preview,
 * and the import's outcome continues into message_for. No files are touched: the rows_result is
 * built by hand.
 */
#include "tarvolo/app/rows_outcome.hpp"

#include <gtest/gtest.h>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/texts.hpp"

namespace tarvolo {
namespace {

// How the rows ended, as each operation tells it: a map that cannot be read
// is always the map's failure, never the executable's.
struct rows_case {
    const char* name;
    rows_end end;
    result imported;
    result previewed;
    std::string import_box;  // how the import's box starts
};

// Makes GoogleTest name the case in failures instead of dumping the struct's bytes.
void PrintTo(const rows_case& c, std::ostream* os) {
    *os << c.name;
}

class RowsOutcome : public ::testing::TestWithParam<rows_case> {};

TEST_P(RowsOutcome, IsTheOperationsOwn) {
    const rows_case& c = GetParam();
    rows_result applied{c.end, 3};
    // Set for every end, even all_applied, so the result has to be chosen from the end and not
    // from a failure being present. The failure names the map even in the destination_failed case,
    // where the result must still be about the executable.
    applied.failure = system::io_failure(system::file_step::read, "mapa.csv",
                                         system::failure_cause::other, "I/O error");
    if (c.end == rows_end::malformed) {
        // Row 5 here has to agree with import_stopped_at(5) in the malformed case below.
        applied.stop = malformed_data(5, malformed_data::problem::blank_line);
    }
    const outcome imported = outcome_of_rows(operation::import_map, "juego.exe", applied);
    EXPECT_EQ(imported.what, c.imported);
    EXPECT_EQ(outcome_of_rows(operation::preview, "juego.exe", applied).what, c.previewed);
    const std::string box = message_for(imported).text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the opening words is left free.
    EXPECT_EQ(box.rfind(c.import_box, 0), 0u) << box;
}

// Only a complete run tells import and preview apart. A missing table keeps its own result, yet
// its box opens with the same words as a failed write.
INSTANTIATE_TEST_SUITE_P(
    Ends, RowsOutcome,
    ::testing::Values(rows_case{"all_applied", rows_end::all_applied, result::map_imported,
                                result::preview_complete, texts::map_imported},
                      rows_case{"map_unreadable", rows_end::map_unreadable,
                                result::map_reading_failed, result::map_reading_failed,
                                texts::map_reading_failed},
                      rows_case{"destination_failed", rows_end::destination_failed,
                                result::executable_write_failed, result::executable_write_failed,
                                texts::executable_write_failed},
                      rows_case{"table_missing", rows_end::table_missing, result::table_missing,
                                result::table_missing, texts::executable_write_failed},
                      rows_case{"malformed", rows_end::malformed, result::import_stopped,
                                result::import_stopped, texts::import_stopped_at(5)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvolo
