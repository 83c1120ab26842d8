// Real faults, not stand-ins, while running as root: a file size limit for a
// full disk, a child process that has given up root for a file it may not
// touch, and special files where a regular one is expected.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <functional>

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// Runs one operation in a child prepared by `prepare` and gives the boxes
// it showed, each followed by "|".
std::string boxes_in_child(const std::function<void(recording_dialogs&)>& operation,
                           const std::function<bool()>& prepare, std::filesystem::path answer) {
    const child_result child = run_in_child(prepare, [&] {
        recording_dialogs dialogs(answer);
        operation(dialogs);
        std::string boxes;
        for (const std::string& box : dialogs.boxes) {
            boxes += box + "|";
        }
        return boxes;
    });
    return child.how == child_result::ended::ran ? child.text : "child failed";
}

// The disk fills inside the header, inside a row, exactly where a row ends,
// and just before the last byte: the earlier map stays as it was.
class FullDiskWhileExporting : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(FullDiskWhileExporting, KeepsTheEarlierMapWhole) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string earlier = header + "0,1,x_text.afs\r\n";
    write_file("Tarvolo chants map.csv", earlier);
    const std::uint64_t limit = GetParam();
    const std::string report =
        boxes_in_child([](recording_dialogs& dialogs) { create_map("Tarvolo.exe", dialogs); },
                       [limit] { return limit_file_size(limit); }, {});
    EXPECT_EQ(report, "error: " + std::string(texts::map_creation_failed) + "\n" +
                          failure(texts::steps::write, full("Tarvolo chants map.csv"),
                                  texts::causes::disk_full) +
                          "|");
    EXPECT_EQ(read_file("Tarvolo chants map.csv"), earlier);
    EXPECT_FALSE(std::filesystem::exists("Tarvolo chants map.csv.tmp"));
}

// The header is 25 bytes, the first row 20; the whole map 4114.
INSTANTIATE_TEST_SUITE_P(Limits, FullDiskWhileExporting, ::testing::Values(10, 25, 45, 1000, 4113));

TEST(Faults, FullDiskWhileBackingUpKeepsTheOldBackupAndTheExecutable) {
    scratch_dir dir;
    make_executable("Tarvolo.exe", 300000);
    make_older_backup("Tarvolo.exe", "an earlier backup");
    write_file("edit.csv", header + "1,2,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    const std::string report =
        boxes_in_child([](recording_dialogs& dialogs) { import_map("Tarvolo.exe", true, dialogs); },
                       [] { return limit_file_size(100000); }, "edit.csv");
    EXPECT_EQ(report,
              backup_error_box + "\n" +
                  failure(texts::steps::write, full("Tarvolo.bak"), texts::causes::disk_full) +
                  "|");
    EXPECT_EQ(read_file("Tarvolo.bak"), "an earlier backup");
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
}

// The table that cannot be kept in the journal (a disk full) ends the import
// before the game changes, told as a copy's failure.
TEST(Faults, FullDiskWhileKeepingTheTableKeepsTheExecutable) {
    scratch_dir dir;
    make_executable("Tarvolo.exe", 300000);
    write_file("edit.csv", header + "1,2,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    const std::filesystem::path journal = journal_of_game("Tarvolo.exe");
    const std::string report = boxes_in_child(
        [](recording_dialogs& dialogs) { import_map("Tarvolo.exe", false, dialogs); },
        [] { return limit_file_size(500); }, "edit.csv");
    EXPECT_EQ(report,
              backup_error_box + "\n" +
                  failure(texts::steps::write, system::utf8(journal), texts::causes::disk_full) +
                  "|");
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
}

// A game on a read-only file system: the lines say so, and name no
// administrator and no file properties, which a Linux player does not have.
TEST(Faults, ReadOnlyFileSystemIsToldAsSuch) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    write_file("edit.csv", header + "1,2,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    // A map that changes nothing needs no writing: it is imported there.
    write_file("same.csv", header + "1,1001,0_text.afs\r\n");
    const child_result child = run_in_child(mount_here_read_only, [] {
        recording_dialogs dialogs("edit.csv");
        dialogs.answers.push_back("same.csv");
        import_map("Tarvolo.exe", true, dialogs);
        create_map("Tarvolo.exe", dialogs);
        import_map("Tarvolo.exe", true, dialogs);
        std::string boxes;
        for (const std::string& box : dialogs.boxes) {
            boxes += box + "|";
        }
        return boxes;
    });
    if (child.how == child_result::ended::could_not_prepare) {
        GTEST_SKIP() << "no mount can be made here";
    }
    ASSERT_EQ(child.how, child_result::ended::ran);
    const std::string read_only = texts::causes::read_only_file_system;
    EXPECT_EQ(child.text,
              std::string("error: ") + texts::executable_write_failed + '\n' +
                  texts::write_advice::read_only_file_system + '\n' +
                  failure(texts::steps::open, full("Tarvolo.exe"), read_only) +
                  "|error: " + texts::map_creation_failed + '\n' +
                  failure(texts::steps::write, full("Tarvolo chants map.csv"), read_only) + "|" +
                  imported_box({}) + '\n' + texts::copies_as_they_were + "|");
    EXPECT_EQ(child.text.find("administrador"), std::string::npos);
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
}

TEST(Faults, MapNotReadableForTheUser) {
    scratch_dir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    make_executable("Tarvolo.exe");
    chmod("Tarvolo.exe", 0666);
    write_file("secret.csv", header + "1,2,x_text.afs\r\n");
    chmod("secret.csv", 0600);
    const std::string before = read_file("Tarvolo.exe");
    const std::string report = boxes_in_child(
        [](recording_dialogs& dialogs) { import_map("Tarvolo.exe", false, dialogs); },
        become_unprivileged, "secret.csv");
    EXPECT_EQ(report,
              "error: " + std::string(texts::map_reading_failed) + "\n" +
                  failure(texts::steps::open, full("secret.csv"), texts::causes::access_denied) +
                  "|");
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
}

// A FIFO, a device or a folder where a file is expected is refused at once;
// the child is stopped by an alarm if the tool ever waits on one.
bool with_alarm() {
    alarm(10);
    return true;
}

// What an operation tells, run in a child that an alarm stops if it waits.
template <class operation>
std::string outcome_in_child(const operation& run) {
    const child_result child = run_in_child(with_alarm, [&] { return message_for(run()).text; });
    return child.how == child_result::ended::ran ? child.text : "the tool waited";
}

// A running program: Linux refuses to open its file for writing (ETXTBSY),
// as Windows refuses a running game's executable. Told as in use, with the
// advice to close it.
TEST(Faults, RunningExecutableIsToldAsInUse) {
    scratch_dir dir;
    std::filesystem::copy_file("/bin/sleep", "Tarvolo.exe");
    // Long enough to hold a table: bytes after a program's end change nothing
    // of how it runs.
    std::filesystem::resize_file("Tarvolo.exe", short_build_size + 1);
    write_file("edit.csv", header + "1,2,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    const pid_t running = fork();
    if (running == 0) {
        execl("./Tarvolo.exe", "Tarvolo.exe", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Running once its file is busy for writing.
    int busy = 0;
    for (int tries = 0; tries < 2000 && busy != ETXTBSY; ++tries) {
        const int fd = ::open("Tarvolo.exe", O_RDWR);
        busy = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
            usleep(1000);
        }
    }
    const std::string told =
        message_for(import_map_file("Tarvolo.exe", true, "edit.csv", import_anyway)).text;
    // A map that changes nothing needs no writing: it is imported while the
    // game runs.
    write_file("same.csv", header + "1,0,0_sound.afs\r\n");
    const std::string unchanged =
        message_for(import_map_file("Tarvolo.exe", true, "same.csv", import_anyway)).text;
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    if (busy != ETXTBSY) {
        GTEST_SKIP() << "this system lets a running program's file be opened for writing";
    }
    EXPECT_EQ(told, std::string(texts::executable_write_failed) + '\n' + texts::could_not +
                        texts::steps::open + " \"" + full("Tarvolo.exe") +
                        "\": " + texts::causes::in_use);
    EXPECT_EQ(unchanged, imported_text({}) + '\n' + texts::copies_as_they_were);
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak"));
}

// The executable is examined before the map's temporary file is made: where
// neither works (a missing executable, a folder the user cannot write), the
// user is told of the executable, the cause to mend first.
TEST(Faults, MissingExecutableIsToldBeforeAFolderThatCannotBeWritten) {
    scratch_dir dir;
    std::filesystem::create_directory("locked");
    ASSERT_EQ(chmod("locked", 0755), 0);
    const std::string gone = system::utf8(dir.path() / "gone.exe");
    const child_result child = run_in_child(become_unprivileged, [&] {
        std::filesystem::current_path("locked");
        return message_for(export_map(gone, replace_anyway)).text;
    });
    if (child.how == child_result::ended::could_not_prepare) {
        GTEST_SKIP() << "cannot drop privileges here";
    }
    ASSERT_EQ(child.how, child_result::ended::ran);
    EXPECT_EQ(child.text, std::string(texts::map_creation_failed) + '\n' + texts::could_not +
                              texts::steps::open + " \"" + gone +
                              "\": " + texts::causes::not_found);
}

TEST(SpecialFiles, AreRefusedWithoutWaiting) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    write_file("edit.csv", header + "1,2,x_text.afs\r\n");
    ASSERT_EQ(mkfifo("pipe.csv", 0600), 0);
    ASSERT_EQ(mkfifo("pipe.exe", 0600), 0);
    const std::string before = read_file("Tarvolo.exe");

    // Each refused at its opening, named by its full path.
    auto refused = [](const char* first_lines, const std::string& file) {
        return std::string(first_lines) + '\n' +
               failure(texts::steps::open, file, texts::causes::not_regular_file);
    };
    const std::string write_error =
        std::string(texts::executable_write_failed) + '\n' + texts::write_advice::check_permissions;
    EXPECT_EQ(outcome_in_child(
                  [] { return import_map_file("Tarvolo.exe", false, "pipe.csv", import_anyway); }),
              refused(texts::map_reading_failed, full("pipe.csv")));
    EXPECT_EQ(outcome_in_child([] { return preview_import("Tarvolo.exe", "pipe.csv").result; }),
              refused(texts::map_reading_failed, full("pipe.csv")));
    EXPECT_EQ(outcome_in_child(
                  [] { return import_map_file("pipe.exe", true, "edit.csv", import_anyway); }),
              refused(write_error.c_str(), full("pipe.exe")));
    EXPECT_EQ(outcome_in_child(
                  [] { return import_map_file("/dev/zero", false, "edit.csv", import_anyway); }),
              refused(write_error.c_str(), "/dev/zero"));
    EXPECT_EQ(outcome_in_child(
                  [] { return import_map_file("Tarvolo.exe", false, "/dev/zero", import_anyway); }),
              refused(texts::map_reading_failed, "/dev/zero"));
    EXPECT_EQ(outcome_in_child([] { return export_map("pipe.exe", replace_anyway); }),
              refused(texts::map_creation_failed, full("pipe.exe")));
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak"));
}

}  // namespace
}  // namespace tarvolo
