// Where the window works when it starts: the folder of the Start menu's
// shortcut (its installation) is no place for a player's maps.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/win32/start_folder.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

std::filesystem::path own_folder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path documents() {
    PWSTR folder = nullptr;
    SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder);
    const std::filesystem::path path(folder);
    CoTaskMemFree(folder);
    return path;
}

// A standard player runs the tool in a session of its own (the runner says
// so); as root every folder is writable.
bool run_as_a_player() {
    return GetEnvironmentVariableW(L"TARVOLO_AS_PLAYER", nullptr, 0) > 0;
}

// Started where the tool lies, as the Start menu's shortcut starts it.
TEST(StartFolder, FromItsOwnFolder) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::filesystem::path game = dir.path() / "Tarvolo.exe";
    std::filesystem::current_path(own_folder());
    const std::filesystem::path settled = settle_in_start_folder().folder;
    EXPECT_EQ(std::filesystem::current_path(), settled);
    if (!run_as_a_player()) {
        EXPECT_EQ(settled, own_folder()) << "a folder the user may write is kept";
        return;
    }
    const std::filesystem::path mine = documents() / "Tarvolo Chants Tool";
    EXPECT_EQ(settled, mine);
    EXPECT_TRUE(std::filesystem::is_directory(mine));
    // The export that failed in the installation's folder works here.
    EXPECT_EQ(export_map(game, testing::replace_anyway).what, result::map_created);
    EXPECT_TRUE(std::filesystem::exists(mine / "Tarvolo chants map.csv"));
    std::filesystem::remove(mine / "Tarvolo chants map.csv");
}

// An installed copy (its uninstaller beside it) started in its own folder
// works in the player's Documents even where it could write its own folder:
// an elevated start from the installer's last page, or "Run as
// administrator", must not leave maps in Program Files.
TEST(StartFolder, InstalledCopyWorksInDocumentsEvenWhereItCouldWrite) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::filesystem::path installation = dir.path() / "Tarvolo Chants Tool";
    std::filesystem::create_directory(installation);
    write_file(installation / "Uninstall.exe", "MZ");
    std::filesystem::current_path(installation);
    const std::filesystem::path mine = documents() / "Tarvolo Chants Tool";
    EXPECT_EQ(settle_in_start_folder(installation).folder, mine);
    EXPECT_EQ(std::filesystem::current_path(), mine);
    EXPECT_EQ(export_map(dir.path() / "Tarvolo.exe", testing::replace_anyway).what,
              result::map_created);
    EXPECT_TRUE(std::filesystem::exists(mine / "Tarvolo chants map.csv"));
    EXPECT_FALSE(std::filesystem::exists(installation / "Tarvolo chants map.csv"));
    std::filesystem::remove(mine / "Tarvolo chants map.csv");
    std::filesystem::current_path(dir.path());
}

// An unpacked zip started in its own folder keeps it.
TEST(StartFolder, UnpackedCopyKeepsItsOwnFolder) {
    scratch_dir dir;
    const std::filesystem::path unpacked = dir.path() / "tarvolo-chants-tool-win64";
    std::filesystem::create_directory(unpacked);
    std::filesystem::current_path(unpacked);
    EXPECT_EQ(settle_in_start_folder(unpacked).folder, unpacked);
    std::filesystem::current_path(dir.path());
}

// Started anywhere else, it works where it was started.
TEST(StartFolder, FromAnyOtherFolder) {
    scratch_dir dir;
    EXPECT_EQ(settle_in_start_folder().folder, dir.path());
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
}

}  // namespace
}  // namespace tarvolo
