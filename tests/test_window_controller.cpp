/*
 * Runs a window_controller against recording_dialogs, whose scripted paths stand in for the user's
 * choices and whose recorded boxes and requests are then compared. The tests follow one selection:
 * search_exe sets or clears it, and the map actions need it before they do their work. Tests that
 * touch files make a scratch_dir first, because names such as "Tarvolo.exe" are relative to the
 * working directory.
 */
#include "tarvolo/ui/window_controller.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

const std::string ask_box = std::string("info: ") + texts::select_executable_first;

TEST(WindowController, StartsWithNothingSelectedAndTheBoxUnticked) {
    recording_dialogs dialogs;
    window_controller controller(dialogs);
    EXPECT_TRUE(controller.filename().empty());
    EXPECT_EQ(controller.backup_check(), 0);
    controller.set_backup_check(5);
    // A nonzero tick reads back as 1, so 5 is not kept as it was given.
    EXPECT_EQ(controller.backup_check(), 1);
}

TEST(WindowController, ChoosingSetsTheExecutableAndCancellingClearsIt) {
    recording_dialogs dialogs;
    dialogs.answers = {"/games/Tarvolo.exe", ""};
    window_controller controller(dialogs);
    controller.search_exe();
    EXPECT_EQ(controller.filename(), std::filesystem::path("/games/Tarvolo.exe"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Select a file");
    EXPECT_EQ(dialogs.requests[0].filter.pattern, "*.exe");
    controller.search_exe();
    EXPECT_TRUE(controller.filename().empty());
}

// The game's chooser opens where a game was last chosen in this run (a
// cancel changes nothing there), else in the games folder given.
TEST(WindowController, ChooserOpensWhereTheLastGameWas) {
    recording_dialogs dialogs;
    dialogs.answers = {"/games/Tarvolo.exe", "", "/mods/Tarvolo.exe", ""};
    window_controller controller(dialogs);
    controller.search_exe();
    controller.set_games_folder("/home/ana");
    controller.search_exe();
    controller.search_exe();
    controller.search_exe();
    std::vector<std::string> folders;
    for (const auto& request : dialogs.requests) {
        folders.push_back(request.start_folder);
    }
    // The first search runs before a games folder is set, hence ".". The second opens in /games
    // although /home/ana is now set, and is cancelled; the third still opens in /games and picks
    // /mods, where the fourth opens.
    EXPECT_EQ(folders, (std::vector<std::string>{".", "/games", "/games", "/mods"}));

    recording_dialogs from_menu;
    window_controller started(from_menu);
    started.set_games_folder("/home/ana");
    started.search_exe();
    ASSERT_EQ(from_menu.requests.size(), 1u);
    EXPECT_EQ(from_menu.requests[0].start_folder, "/home/ana");
}

TEST(WindowController, MapActionsAskForTheExecutableFirst) {
    scratch_dir dir;
    // The chooser would answer "map.csv" if it were opened, so the empty requests below show that
    // the missing executable stops both actions earlier.
    recording_dialogs dialogs("map.csv");
    window_controller controller(dialogs);
    controller.create_map();
    controller.import_map();
    EXPECT_EQ(dialogs.boxes, (std::vector<std::string>{ask_box, ask_box}));
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(WindowController, ImportReadsTheBackupChoiceWhenItRuns) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    // Team 3 starts as BIN ID 1003 in archive 3; this row leaves it as 77 in archive 1, so both
    // values change.
    write_file("edit.csv", header + "3,77,0_text.afs\r\n");
    recording_dialogs dialogs;
    dialogs.answers = {"Tarvolo.exe", "edit.csv"};
    window_controller controller(dialogs);
    controller.search_exe();
    const std::string before = read_file("Tarvolo.exe");
    // Ticked after the executable was chosen: a choice copied at selection time would leave no
    // backup.
    controller.set_backup_check(1);
    controller.import_map();
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{imported_box({{3, {77, 1}}}) +
                                                      copies_lines("Tarvolo.exe", true, true)});
    EXPECT_TRUE(read_file("Tarvolo.bak") == before);
}

// A front-end whose chooser fails in a way no operation expects.
class failing_dialogs : public recording_dialogs {
  public:
    std::filesystem::path choose_file(const open_file_request&) override {
        throw std::runtime_error("the chooser broke");
    }
};

TEST(WindowController, NothingThrownLeavesAnAction) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    failing_dialogs dialogs;
    window_controller controller(dialogs);
    EXPECT_NO_THROW(controller.search_exe());
    // The failed search selected nothing, so this import stops at the request for an executable
    // and adds no second diagnostic.
    EXPECT_NO_THROW(controller.import_map());
    EXPECT_EQ(dialogs.diagnostics.size(), 1u);
    EXPECT_EQ(dialogs.diagnostics[0], "the chooser broke");
}

}  // namespace
}  // namespace tarvolo
