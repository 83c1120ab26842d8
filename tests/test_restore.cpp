#include "tarvolo/app/restore.hpp"

#include <chrono>

#include <gtest/gtest.h>

#include "tarvolo/app/backup.hpp"
#include "tarvolo/app/messages.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// Which backup is put back, and how it ends: the import's backup by default,
// any backup named, and nothing written where it is missing, of another size
// (unless forced) or the executable itself.
struct restore_case {
    const char* name;
    std::filesystem::path backup;  // as named; empty for the default
    std::string backup_bytes;      // written to the backup's name, when not empty
    bool any_size;
    result ends;
    bool restored;
};

void PrintTo(const restore_case& c, std::ostream* os) {
    *os << c.name;
}

class Restore : public ::testing::TestWithParam<restore_case> {
  protected:
    scratch_dir dir_;
};

const std::string game = "the game as it was, byte by byte";
const std::string changed = "the game as the import left it!!";
const std::string other = "another build";

TEST_P(Restore, PutsTheBackupBackOrNothing) {
    const restore_case& c = GetParam();
    write_file("Tarvolo.exe", changed);
    const std::filesystem::path name = c.backup.empty() ? "Tarvolo.bak" : c.backup;
    if (!c.backup_bytes.empty()) {
        write_file(name, c.backup_bytes);
    }
    const outcome ended = restore_executable("Tarvolo.exe", c.backup, c.any_size);
    EXPECT_EQ(ended.what, c.ends);
    EXPECT_EQ(read_file("Tarvolo.exe"), c.restored ? c.backup_bytes : changed);
    EXPECT_EQ(ended.backup, std::filesystem::absolute(name));
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.exe.tmp"));
    if (!c.backup_bytes.empty()) {
        EXPECT_EQ(read_file(name), c.backup_bytes) << "the backup stays as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backups, Restore,
    ::testing::Values(
        restore_case{"the_imports_backup", "", game, false, result::executable_restored, true},
        restore_case{"the_original", "Tarvolo original.bak", game, false,
                     result::executable_restored, true},
        restore_case{"missing", "", "", false, result::restore_failed, false},
        restore_case{"missing_original", "Tarvolo original.bak", "", false, result::restore_failed,
                     false},
        restore_case{"another_size", "", other, false, result::restore_declined, false},
        restore_case{"another_size_forced", "", other, true, result::executable_restored, true},
        restore_case{"the_executable_itself", "./Tarvolo.exe", "", false,
                     result::backup_is_executable, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestoreTold, NamesTheFileItLookedFor) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    EXPECT_EQ(message_for(restore_executable("Tarvolo.exe", "", false)).text,
              std::string(texts::restore_failed) + '\n' +
                  failure(texts::steps::open, full("Tarvolo.bak"), texts::causes::not_found));
    write_file("Tarvolo.bak", other);
    EXPECT_EQ(message_for(restore_executable("Tarvolo.exe", "", false)).text,
              texts::backup_size_differs(full("Tarvolo.bak"), other.size(), full("Tarvolo.exe"),
                                         changed.size()));
}

// The executable keeps its own permissions, and takes the backup's
// modification time: it is the game as it was.
TEST(RestoreAttributes, KeepTheExecutablesPermissions) {
    scratch_dir dir;
    write_file("Tarvolo.exe", changed);
    write_file("Tarvolo.bak", game);
    const auto when = std::filesystem::last_write_time("Tarvolo.bak") - std::chrono::hours(900);
    std::filesystem::last_write_time("Tarvolo.bak", when);
#ifndef _WIN32
    std::filesystem::permissions("Tarvolo.exe", std::filesystem::perms(0750));
    std::filesystem::permissions("Tarvolo.bak", std::filesystem::perms(0600));
#endif
    const auto permissions = std::filesystem::status("Tarvolo.exe").permissions();
    EXPECT_EQ(restore_executable("Tarvolo.exe", "", false).what, result::executable_restored);
    EXPECT_EQ(read_file("Tarvolo.exe"), game);
    EXPECT_EQ(std::filesystem::status("Tarvolo.exe").permissions(), permissions);
    EXPECT_EQ(std::filesystem::last_write_time("Tarvolo.exe"), when);
}

// An import with a backup, then the original put back: the game comes back
// byte for byte.
TEST(RestoreAfterImports, GivesTheUntouchedGameBack) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string untouched = read_file("Tarvolo.exe");
    for (const char* map : {"h\r\n1,5,x_text.afs\r\n", "h\r\n2,6,x_text.afs\r\n"}) {
        write_file("edit.csv", map);
        ASSERT_EQ(import_map_file("Tarvolo.exe", true, "edit.csv", import_anyway).what,
                  result::map_imported);
    }
    EXPECT_TRUE(read_file("Tarvolo original.bak") == untouched);
    EXPECT_FALSE(read_file("Tarvolo.bak") == untouched);
    EXPECT_EQ(restore_executable("Tarvolo.exe", "Tarvolo original.bak", false).what,
              result::executable_restored);
    EXPECT_TRUE(read_file("Tarvolo.exe") == untouched);
}

}  // namespace
}  // namespace tarvolo
