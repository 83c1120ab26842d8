/*
 * Pins csv_line's text: fields with a comma, quote, CR or LF are quoted, empty ones stay bare, and
 * CR LF ends the row.
 */
#include "tarvolo/map/csv_writer.hpp"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

TEST(CsvLine, QuotesOnlyFieldsThatNeedIt) {
    EXPECT_EQ(csv_line({"Team ID", "BIN ID", "AFS FILE"}), "Team ID,BIN ID,AFS FILE\r\n");
    EXPECT_EQ(csv_line({"7", "65535", ""}), "7,65535,\r\n");
    EXPECT_EQ(csv_line({"a,b", "say \"hi\"", "x\ny", "x\ry"}),
              "\"a,b\",\"say \"\"hi\"\"\",\"x\ny\",\"x\ry\"\r\n");
}

}  // namespace
}  // namespace tarvolo
