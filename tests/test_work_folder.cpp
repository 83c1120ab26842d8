/*
 * Checks where the tool works and writes its files, in three stages: choose_work_folder decides
 * from plain values, settle_in_work_folder makes the folder and changes the process's working
 * directory, and tell_where_files_go reports a failure to do so. Since the working directory is
 * shared by the whole process, the tests that change it hold a scratch_dir, and the one that gives
 * up root does its work in a child.
 */
#include "tarvolo/system/paths.hpp"
#include "tarvolo/ui/work_folder.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tarvolo/app/map_export.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// One start of the program and the folder expected for it. An empty player_folder means that there
// is none to go to.
struct folder_case {
    const char* name;
    bool by_launcher;
    bool here_takes_new_files;
    const char* player_folder;
    const char* works_in;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const folder_case& c, std::ostream* os) {
    *os << c.name;
}

class WorkFolder : public ::testing::TestWithParam<folder_case> {};

TEST_P(WorkFolder, IsWhereTheUserStartedItUnlessThatIsNoPlaceForTheirFiles) {
    const folder_case& c = GetParam();
    EXPECT_EQ(choose_work_folder("started", c.by_launcher, c.here_takes_new_files, c.player_folder),
              std::filesystem::path(c.works_in));
}

// Either reason, a launcher or a folder that takes no new files, is enough to move to the player's
// folder. Without such a folder the start folder stays, even when both reasons hold.
INSTANTIATE_TEST_SUITE_P(
    Starts, WorkFolder,
    ::testing::Values(folder_case{"from_a_terminal", false, true, "documents", "started"},
                      folder_case{"from_the_menu", true, true, "documents", "documents"},
                      folder_case{"where_it_cannot_write", false, false, "documents", "documents"},
                      folder_case{"from_the_menu_where_it_cannot_write", true, false, "documents",
                                  "documents"},
                      folder_case{"with_no_documents_folder", true, false, "", "started"}),
    testing::case_name);

// The player's folder is made when missing, and entered: the export that
// follows writes its map there.
TEST(SettleInWorkFolder, MakesAndEntersThePlayersFolder) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    // Neither level exists yet, so the parent has to be made as well.
    const std::filesystem::path mine = dir.path() / "Documentos" / "Tarvolo Chants Tool";
    EXPECT_EQ(settle_in_work_folder(true, mine).folder, mine);
    EXPECT_EQ(std::filesystem::current_path(), mine);
    // The executable is named by its full path because the working directory has already moved
    // away from it.
    EXPECT_EQ(export_map(dir.path() / "Tarvolo.exe", testing::replace_anyway).how,
              export_result::ended::created);
    EXPECT_TRUE(std::filesystem::exists(mine / "Tarvolo chants map.csv"));
    // Makes the scratch directory current again before its destructor runs.
    std::filesystem::current_path(dir.path());
}

// The window stays where it was started, and tells why and where the files
// go instead.
TEST(SettleInWorkFolder, StaysWhenThePlayersFolderCannotBeMade) {
    scratch_dir dir;
    // A regular file holds the parent's name, so no folder can be made beneath it, whatever the
    // user's rights.
    write_file("Documentos", "a file where the folder would be");
    const settled_folder settled =
        settle_in_work_folder(true, dir.path() / "Documentos" / "Tarvolo Chants Tool");
    EXPECT_EQ(settled.folder, dir.path());
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    // Asserted, not expected, because the next check dereferences the optional.
    ASSERT_TRUE(settled.failure);
    EXPECT_EQ(settled.failure->step(), system::file_step::make_folder);
    recording_dialogs dialogs;
    tell_where_files_go(settled, dialogs);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Finding the text at position 0 tests only the start of the box; the path and the system's
    // cause that follow are left open.
    EXPECT_EQ(dialogs.boxes[0].rfind("error: " + std::string(texts::work_folder_failed) + '\n' +
                                         texts::could_not + texts::steps::make_folder + " \"",
                                     0),
              0u)
        << dialogs.boxes[0];
    EXPECT_NE(dialogs.boxes[0].find(texts::files_go_to(system::utf8(dir.path()))),
              std::string::npos);
    recording_dialogs quiet;
    // With no failure to report, nothing is shown.
    tell_where_files_go({dir.path(), std::nullopt}, quiet);
    EXPECT_TRUE(quiet.boxes.empty());
}

#ifndef _WIN32
// As root every folder takes new files: the start runs in a child that has
// given up root, in a folder it cannot write.
TEST(SettleInWorkFolder, LeavesAFolderTheUserCannotWrite) {
    scratch_dir dir;
    std::filesystem::create_directory("locked");
    std::filesystem::create_directory("home");
    // Lets the unprivileged child make its folder in home; the mode of the scratch directory below
    // lets it pass through. The locked folder keeps its default mode and stays root's.
    ASSERT_EQ(chmod("home", 0777), 0);
    ASSERT_EQ(chmod(".", 0755), 0);
    const std::filesystem::path mine = dir.path() / "home" / "Tarvolo Chants Tool";
    // Expectations that fail in a forked child would not reach this process, so the child returns
    // both paths as text to be compared here.
    const child_result child = run_in_child(become_unprivileged, [&] {
        std::filesystem::current_path("locked");
        // Settled in its own statement, since the order of evaluation within one sum would not
        // guarantee that the working directory is read afterwards.
        const std::string settled = system::utf8(settle_in_work_folder(false, mine).folder);
        return settled + "|" + system::utf8(std::filesystem::current_path());
    });
    if (child.how == child_result::ended::could_not_prepare) {
        GTEST_SKIP() << "cannot drop privileges here";
    }
    ASSERT_EQ(child.how, child_result::ended::ran);
    EXPECT_EQ(child.text, system::utf8(mine) + "|" + system::utf8(mine));
}
#endif

}  // namespace
}  // namespace tarvolo
