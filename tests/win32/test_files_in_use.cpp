// What a Windows player meets: the game running, holding its executable open
// as Windows does, and a read-only executable. The tool names the cause.
#include <windows.h>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tarvolo/cli/command_line.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// Another open handle on the file, shared as `share` allows, for the test's
// lifetime: a running game.
class held_open {
  public:
    held_open(const wchar_t* file, DWORD share)
        : handle_(CreateFileW(file, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~held_open() { CloseHandle(handle_); }
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

struct result {
    int status;
    std::string out;
    std::string err;
};

result run(const std::vector<std::wstring>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_command_line(args, out, err);
    return {status, out.str(), err.str()};
}

// The failure lines that name the executable, by its full path.
std::string game_in_use(const std::string& step) {
    return std::string(texts::could_not) + step + " \"" + full("Tarvolo.exe") +
           "\": " + texts::causes::in_use + '\n';
}
// A running game: the cause's line says to close it.
std::string write_error_in_use() {
    return std::string(texts::executable_write_failed) + '\n' + game_in_use(texts::steps::open);
}

struct held_case {
    const char* name;
    DWORD share;
    std::vector<std::wstring> args;
    int status;
    std::string (*err)();
};

std::string nothing() {
    return "";
}
std::string export_error_in_use() {
    return std::string(texts::map_creation_failed) + '\n' + game_in_use(texts::steps::open);
}

void PrintTo(const held_case& c, std::ostream* os) {
    *os << c.name;
}

class GameRunning : public ::testing::TestWithParam<held_case> {};

TEST_P(GameRunning, NamesTheProgramThatHoldsTheFileAndKeepsEverything) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string earlier_map = header + "0,7,x_text.afs\r\n";
    write_file("Tarvolo chants map.csv", earlier_map);
    write_file("edit.csv", header + "3,77,x_text.afs\r\n");
    // A map that changes nothing: it needs no writing.
    write_file("same.csv", header + "3,1003,x_text.afs\r\n");
    write_file("Tarvolo.bak", "the original game");
    const std::string before = read_file("Tarvolo.exe");
    result ran;
    {
        const held_open game(L"Tarvolo.exe", GetParam().share);
        ASSERT_TRUE(game.held());
        ran = run(GetParam().args);
    }
    EXPECT_EQ(ran.status, GetParam().status);
    EXPECT_EQ(ran.err, on_stderr(GetParam().err()));
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
    if (ran.status != 0) {
        EXPECT_EQ(read_file("Tarvolo chants map.csv"), earlier_map);
        EXPECT_EQ(read_file("Tarvolo.bak"), "the original game");
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeldOpen, GameRunning,
    ::testing::Values(held_case{"export_not_shared",
                                0,
                                {L"export", L"--force", L"Tarvolo.exe"},
                                1,
                                export_error_in_use},
                      held_case{"export_shared_for_reading",
                                FILE_SHARE_READ,
                                {L"export", L"--force", L"Tarvolo.exe"},
                                0,
                                nothing},
                      held_case{"import_not_shared",
                                0,
                                {L"import", L"Tarvolo.exe", L"edit.csv"},
                                1,
                                write_error_in_use},
                      held_case{"import_shared_for_reading",
                                FILE_SHARE_READ,
                                {L"import", L"Tarvolo.exe", L"edit.csv"},
                                1,
                                write_error_in_use},
                      held_case{"backup_not_shared",
                                0,
                                {L"import", L"--backup", L"Tarvolo.exe", L"edit.csv"},
                                1,
                                write_error_in_use},
                      // A running game lets others read its executable: the backup could
                      // be made, but the import could not follow it.
                      held_case{"backup_shared_for_reading",
                                FILE_SHARE_READ,
                                {L"import", L"--backup", L"Tarvolo.exe", L"edit.csv"},
                                1,
                                write_error_in_use},
                      // Nothing to write: the executable is never opened for writing.
                      held_case{"unchanged_map_shared_for_reading",
                                FILE_SHARE_READ,
                                {L"import", L"--backup", L"Tarvolo.exe", L"same.csv"},
                                0,
                                nothing}),
    testing::case_name);

TEST(ReadOnlyExecutable, IsToldAsReadOnly) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    write_file("edit.csv", header + "3,77,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    write_file("Tarvolo.bak", "the original game");
    write_file("same.csv", header + "3,1003,x_text.afs\r\n");
    ASSERT_TRUE(SetFileAttributesW(L"Tarvolo.exe", FILE_ATTRIBUTE_READONLY));
    const result ran = run({L"import", L"--backup", L"Tarvolo.exe", L"edit.csv"});
    // A map that changes nothing needs no writing: it is imported.
    const result unchanged = run({L"import", L"--backup", L"Tarvolo.exe", L"same.csv"});
    SetFileAttributesW(L"Tarvolo.exe", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(unchanged.status, 0) << unchanged.err;
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, on_stderr(std::string(texts::executable_write_failed) + '\n' +
                                 texts::write_advice::read_only + '\n' + texts::could_not +
                                 texts::steps::open + " \"" + full("Tarvolo.exe") +
                                 "\": " + texts::causes::read_only + '\n'));
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
    EXPECT_EQ(read_file("Tarvolo.bak"), "the original game");
}

// A spreadsheet holds the map it shows open, without sharing: the export,
// which reads it first for edits it would lose, names the map by its full
// path and says to close it there; the earlier map stays.
TEST(MapHeldOpen, IsToldAsOpenInTheSpreadsheet) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string earlier_map = header + "0,7,x_text.afs\r\n";
    write_file("Tarvolo chants map.csv", earlier_map);
    result ran;
    {
        const held_open spreadsheet(L"Tarvolo chants map.csv", 0);
        ASSERT_TRUE(spreadsheet.held());
        ran = run({L"export", L"Tarvolo.exe"});
    }
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, on_stderr(std::string(texts::map_creation_failed) + '\n' + texts::could_not +
                                 texts::steps::open + " \"" + full("Tarvolo chants map.csv") +
                                 "\": " + texts::causes::map_in_use + '\n'));
    EXPECT_EQ(read_file("Tarvolo chants map.csv"), earlier_map);
    EXPECT_FALSE(std::filesystem::exists("Tarvolo chants map.csv.tmp"));
}

// Started where the player cannot write (the root of a disk, an
// installation's folder), the export names that folder and says where to
// start instead.
TEST(WorkingFolder, ThatTakesNoNewFilesIsNamed) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::filesystem::path game = dir.path() / "Tarvolo.exe";
    const std::filesystem::path locked = L"Z:\\";
    if (system::takes_new_files(locked)) {
        GTEST_SKIP() << "every folder takes new files for this user";
    }
    std::filesystem::current_path(locked);
    const result ran = run({L"export", game.native()});
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(ran.status, 1);
    const std::string last =
        on_stderr(texts::working_folder_takes_no_files(system::utf8(locked)) + '\n');
    ASSERT_GE(ran.err.size(), last.size()) << ran.err;
    EXPECT_EQ(ran.err.substr(ran.err.size() - last.size()), last);
}

}  // namespace
}  // namespace tarvolo
