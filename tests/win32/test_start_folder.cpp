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
    EXPECT_EQ(export_map(dir.path() / "Tarvolo.exe", testing::replace_anyway).how,
              export_result::ended::created);
    EXPECT_TRUE(std::filesystem::exists(mine / "Tarvolo chants map.csv"));
    EXPECT_FALSE(std::filesystem::exists(installation / "Tarvolo chants map.csv"));
    std::filesystem::remove(mine / "Tarvolo chants map.csv");
    std::filesystem::current_path(dir.path());
}

// An unpacked zip started in its own folder keeps it, where it can write
// there; where it cannot (a player's copy in Program Files), Documents.
TEST(StartFolder, UnpackedCopyKeepsItsOwnFolder) {
    scratch_dir dir;
    const std::filesystem::path unpacked = dir.path() / "tarvolo-chants-tool-win64";
    std::filesystem::create_directory(unpacked);
    std::filesystem::current_path(unpacked);
    EXPECT_EQ(settle_in_start_folder(unpacked).folder, unpacked);
    std::filesystem::current_path(dir.path());
}

// Started anywhere else: "Run as administrator" (Windows starts it in
// System32), "Open with" or a game dropped on it (in the game's folder), a
// shortcut's folder. The maps and the copies go to Documents, never beside
// the game nor into the Windows folder.
struct started_case {
    const char* name;
    std::filesystem::path (*folder)(const std::filesystem::path& scratch);
};

void PrintTo(const started_case& c, std::ostream* os) {
    *os << c.name;
}

std::filesystem::path windows_system_folder() {
    wchar_t path[MAX_PATH] = {};
    GetSystemDirectoryW(path, MAX_PATH);
    return path;
}

class StartedElsewhere : public ::testing::TestWithParam<started_case> {};

TEST_P(StartedElsewhere, WorksInDocuments) {
    scratch_dir dir;
    std::filesystem::create_directory("Juego");
    make_executable("Juego/Tarvolo.exe");
    const std::filesystem::path game = dir.path() / "Juego" / "Tarvolo.exe";
    const std::filesystem::path started = GetParam().folder(dir.path());
    std::filesystem::current_path(started);
    const std::filesystem::path mine = documents() / "Tarvolo Chants Tool";
    EXPECT_EQ(settle_in_start_folder(own_folder()).folder, mine);
    EXPECT_EQ(std::filesystem::current_path(), mine);
    EXPECT_EQ(export_map(game, testing::replace_anyway).how, export_result::ended::created);
    EXPECT_TRUE(std::filesystem::exists(mine / "Tarvolo chants map.csv"));
    EXPECT_FALSE(std::filesystem::exists(started / "Tarvolo chants map.csv"));
    std::filesystem::remove(mine / "Tarvolo chants map.csv");
    std::filesystem::current_path(dir.path());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StartedElsewhere,
    ::testing::Values(
        started_case{"the_windows_system_folder",
                     [](const std::filesystem::path&) { return windows_system_folder(); }},
        started_case{"the_games_folder",
                     [](const std::filesystem::path& scratch) { return scratch / "Juego"; }},
        started_case{"a_shortcuts_folder", [](const std::filesystem::path& scratch) {
                         return scratch;
                     }}),
    testing::case_name);

}  // namespace
}  // namespace tarvolo
