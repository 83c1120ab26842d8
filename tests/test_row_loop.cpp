/*
 * Checks what apply_rows does when the executable is renamed, replaced or truncated in the middle
 * of an import. A destination wrapped around the real one runs a callback just before the second
 * row is opened, and the tests then examine the returned end and the files on disk. The outcomes
 * depend on each row looking at the executable afresh, not relying on what the first row found.
 */
#include "tarvolo/app/row_loop.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "tarvolo/app/executable_destination.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// The import's own destination, with the test acting on the executable
// after the first row has been written and before the second is opened.
class interrupted_destination : public entry_destination {
  public:
    explicit interrupted_destination(std::function<void()> between_rows)
        : between_rows_(std::move(between_rows)) {}

    std::unique_ptr<row_writer> open_row() override {
        // rows_ counts earlier calls, so it is 0 for the first row and 1 for the second. The
        // callback therefore runs once, after row one is finished and before the real destination
        // opens anything for row two.
        if (rows_++ == 1) {
            between_rows_();
        }
        return real_.open_row();
    }

  private:
    std::function<void()> between_rows_;
    executable_destination real_{"Tarvolo.exe"};
    int rows_ = 0;
};

class ExecutableChangedBetweenRows : public ::testing::Test {
  protected:
    void SetUp() override {
        make_executable("Tarvolo.exe");
        // Two rows for different teams, so what happened to each can be read separately: team 1
        // should get bin 111 and team 2 bin 222.
        write_file("edit.csv", header + "1,111,x_text.afs\r\n2,222,x_text.afs\r\n");
    }
    rows_result import_with(std::function<void()> between_rows) {
        interrupted_destination destination(std::move(between_rows));
        return apply_rows("edit.csv", destination);
    }

    scratch_dir dir_;
};

TEST_F(ExecutableChangedBetweenRows, RemovedIsAWriteFailure) {
    const rows_result applied =
        import_with([] { std::filesystem::rename("Tarvolo.exe", "moved.exe"); });
    EXPECT_EQ(applied.end, rows_end::destination_failed);
    ASSERT_TRUE(applied.failure);
    EXPECT_EQ(applied.failure->step(), system::file_step::open);
    EXPECT_EQ(applied.failure->path(), "Tarvolo.exe");
    EXPECT_EQ(applied.failure->cause(), system::failure_cause::not_found);
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.exe")) << "the import must not create it";
    // Row one was written before the move, so it travels with the renamed file. Team 2 keeps its
    // sample entry, bin 1002 and archive 2.
    EXPECT_EQ(entry_of("moved.exe", 1), (chant_entry{111, 3}));
    EXPECT_EQ(entry_of("moved.exe", 2), sample_entry(2));
}

TEST_F(ExecutableChangedBetweenRows, ReplacedGetsTheNextRowAtItsOwnOffset) {
    const rows_result applied = import_with([] {
        std::filesystem::rename("Tarvolo.exe", "old.exe");
        // The new file has another size, and its table offset follows from the size. Reusing the
        // first file's offset would put team 2's entry in the wrong place.
        make_executable("Tarvolo.exe", short_build_size);
    });
    EXPECT_EQ(applied.end, rows_end::all_applied);
    EXPECT_EQ(entry_of("Tarvolo.exe", 2), (chant_entry{222, 3}));
    // Team 1 is still the sample in the new file, since its row went into old.exe and is not
    // applied again.
    EXPECT_EQ(entry_of("Tarvolo.exe", 1), sample_entry(1));
    EXPECT_EQ(entry_of("old.exe", 2), sample_entry(2));
    EXPECT_EQ(std::filesystem::file_size("Tarvolo.exe"), short_build_size);
}

TEST_F(ExecutableChangedBetweenRows, CutShortIsNeverLengthened) {
    const rows_result applied =
        import_with([] { std::filesystem::resize_file("Tarvolo.exe", 5000); });
    EXPECT_EQ(applied.end, rows_end::table_missing);
    // Writing at the old table offset would have stretched the file, so the unchanged size proves
    // that nothing was written past its end.
    EXPECT_EQ(std::filesystem::file_size("Tarvolo.exe"), 5000u);
}

}  // namespace
}  // namespace tarvolo
