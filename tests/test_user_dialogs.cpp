#include "tarvolo/app/user_dialogs.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using system::io_failure;

using testing::recording_dialogs;

struct guard_case {
    const char* name;
    void (*operation)();
    std::string diagnostic;
    std::string line;  // the box's line after "Error inesperado"
};

void PrintTo(const guard_case& c, std::ostream* os) {
    *os << c.name;
}

class RunGuarded : public ::testing::TestWithParam<guard_case> {};

// Whatever an operation throws stays inside the guard, told in a box and as
// one diagnostic line; nothing reaches the event loop or the window
// procedure.
TEST_P(RunGuarded, KeepsEveryExceptionInside) {
    recording_dialogs dialogs;
    EXPECT_NO_THROW(run_guarded(GetParam().operation, dialogs));
    EXPECT_EQ(dialogs.diagnostics, std::vector<std::string>{GetParam().diagnostic});
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"error: " + std::string(texts::unexpected_failure) + '\n' +
                                       GetParam().line});
}

// A front-end whose box itself fails: still nothing escapes.
TEST(RunGuardedBoxes, ABoxThatFailsStaysInside) {
    struct failing_boxes : recording_dialogs {
        void show_error(const std::string&) override { throw std::bad_alloc(); }
    } dialogs;
    EXPECT_NO_THROW(run_guarded([] { throw std::out_of_range("index"); }, dialogs));
}

INSTANTIATE_TEST_SUITE_P(
    Throws, RunGuarded,
    ::testing::Values(guard_case{"io_failure",
                                 [] {
                                     throw io_failure(system::file_step::read, "map.csv",
                                                      system::failure_cause::other, 9);
                                 },
                                 std::string(texts::could_not) + texts::steps::read +
                                     " \"map.csv\": " + texts::causes::system_error(9),
                                 std::string(texts::could_not) + texts::steps::read +
                                     " \"map.csv\": " + texts::causes::system_error(9)},
                      guard_case{"out_of_memory", [] { throw std::bad_alloc(); }, "std::bad_alloc",
                                 texts::out_of_memory},
                      guard_case{"logic_error", [] { throw std::out_of_range("index"); }, "index",
                                 texts::internal_failure},
                      guard_case{"not_an_exception", [] { throw 42; }, texts::internal_failure,
                                 texts::internal_failure}),
    testing::case_name);

// A chooser the system cannot show is told as such, never taken for a
// cancel.
TEST(RunGuardedChooser, AChooserThatFailsIsTold) {
    recording_dialogs dialogs;
    run_guarded([] { throw chooser_failure("no dialog"); }, dialogs);
    EXPECT_EQ(dialogs.boxes,
              std::vector<std::string>{"error: " + std::string(texts::chooser_failed)});
}

TEST(RunGuardedQuietly, RunsTheOperationAndSaysNothing) {
    recording_dialogs dialogs;
    int runs = 0;
    run_guarded([&] { ++runs; }, dialogs);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs.diagnostics.empty());
}

struct named_case {
    const char* name;
    // Makes, in the working directory, what is named "named".
    void (*make)();
    // The line after the box's heading, or empty for a file taken.
    std::string cause;
};

void PrintTo(const named_case& c, std::ostream* os) {
    *os << c.name;
}

class NamedAtStart : public ::testing::TestWithParam<named_case> {};

// A file named when the window starts is taken as if chosen, by its full
// path; anything else is told, with its reason, and selects nothing.
TEST_P(NamedAtStart, IsSelectedOrToldWhyNot) {
    testing::scratch_dir here;
    GetParam().make();
    recording_dialogs dialogs;
    const std::filesystem::path selected = named_executable("named", dialogs);
    if (GetParam().cause.empty()) {
        EXPECT_EQ(selected, here.path() / "named");
        EXPECT_TRUE(dialogs.boxes.empty());
        return;
    }
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{
                                 "error: " + std::string(texts::named_file_not_selected) + '\n' +
                                 texts::could_not + texts::steps::open + " \"" +
                                 system::utf8(here.path() / "named") + "\": " + GetParam().cause});
}

INSTANTIATE_TEST_SUITE_P(
    Files, NamedAtStart,
    ::testing::Values(named_case{"an_executable",
                                 [] { testing::make_sized_file("named", 22793412); }, ""},
                      named_case{"an_empty_file", [] { testing::write_file("named", ""); }, ""},
                      named_case{"a_folder", [] { std::filesystem::create_directory("named"); },
                                 texts::causes::not_regular_file},
                      named_case{"nothing", [] {}, texts::causes::not_found}),
    testing::case_name);

}  // namespace
}  // namespace tarvolo
