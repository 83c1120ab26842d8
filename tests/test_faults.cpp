// Real faults, not stand-ins, while running as root: a file size limit for a
// full disk, a child process that has given up root for a file it may not
// touch, and a map fed through a pipe so the executable can be changed
// between two rows of one import.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tarvolo/app/create_map.hpp"
#include "tarvolo/app/import_map.hpp"
#include "tarvolo/table/file_reading.hpp"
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

TEST(Faults, FullDiskWhileExportingKeepsTheHeaderAndTheFinishedRows) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string report =
        boxes_in_child([](recording_dialogs& dialogs) { create_map("Tarvolo.exe", dialogs); },
                       [] { return limit_file_size(1000); }, {});
    EXPECT_EQ(report, "error: Error al generar mapa|");
    const std::string map = read_file("Tarvolo chants map.csv");
    EXPECT_LE(map.size(), 1000u);
    EXPECT_GT(map.size(), 900u);
    EXPECT_EQ(map.rfind(header, 0), 0u);
    EXPECT_EQ(map.substr(map.size() - 2), "\r\n") << "half a row was left behind";
    recording_dialogs dialogs;
    create_map("Tarvolo.exe", dialogs);
    EXPECT_EQ(read_file("Tarvolo chants map.csv").rfind(map, 0), 0u);
}

TEST(Faults, FullDiskWhileBackingUpKeepsTheOldBackupAndTheExecutable) {
    scratch_dir dir;
    make_executable("Tarvolo.exe", 300000);
    write_file("Tarvolo.bak", "an earlier backup");
    write_file("edit.csv", header + "1,2,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    const std::string report =
        boxes_in_child([](recording_dialogs& dialogs) { import_map("Tarvolo.exe", true, dialogs); },
                       [] { return limit_file_size(100000); }, "edit.csv");
    EXPECT_EQ(report, "error: Error al leer mapa|");
    EXPECT_EQ(read_file("Tarvolo.bak"), "an earlier backup");
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak.tmp"));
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
    EXPECT_EQ(report, "error: Error al leer mapa|");
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
}

// Feeds the map through a named pipe, one row at a time, and lets the test
// act on the executable after the first row has been written to it.
class PipedImport : public ::testing::Test {
  protected:
    void SetUp() override {
        make_executable("Tarvolo.exe");
        ASSERT_EQ(mkfifo("pipe.csv", 0600), 0);
    }

    std::vector<std::string> import_with(const std::function<void()>& between_rows) {
        std::thread feeder([&] {
            std::ofstream map("pipe.csv", std::ios::binary);
            map << header << "1,111,x_text.afs\r\n" << std::flush;
            wait_until_written(1, {111, 3});
            between_rows();
            map << "2,222,x_text.afs\r\n" << std::flush;
        });
        recording_dialogs dialogs("pipe.csv");
        import_map("Tarvolo.exe", false, dialogs);
        feeder.join();
        return dialogs.boxes;
    }

    static void wait_until_written(int t, chant_entry entry) {
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (std::filesystem::exists("Tarvolo.exe") &&
                read_entry("Tarvolo.exe", table_offset("Tarvolo.exe"), team(t)) == entry) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    scratch_dir dir_;
};

TEST_F(PipedImport, ExecutableRemovedBetweenTwoRows) {
    const auto boxes = import_with([] { std::filesystem::rename("Tarvolo.exe", "moved.exe"); });
    EXPECT_EQ(boxes, std::vector<std::string>{write_error_box});
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.exe")) << "the import must not create it";
    EXPECT_EQ(read_entry("moved.exe", table_offset("moved.exe"), team(1)), (chant_entry{111, 3}));
    EXPECT_EQ(read_entry("moved.exe", table_offset("moved.exe"), team(2)), sample_entry(2));
}

TEST_F(PipedImport, ExecutableReplacedBetweenTwoRows) {
    const auto boxes = import_with([] {
        std::filesystem::rename("Tarvolo.exe", "old.exe");
        make_executable("Tarvolo.exe", short_build_size);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{imported_box});
    // The second row goes to the file now at that path, at its own offset.
    EXPECT_EQ(read_entry("Tarvolo.exe", short_build_offset, team(2)), (chant_entry{222, 3}));
    EXPECT_EQ(read_entry("Tarvolo.exe", short_build_offset, team(1)), sample_entry(1));
    EXPECT_EQ(read_entry("old.exe", table_offset("old.exe"), team(2)), sample_entry(2));
    EXPECT_EQ(std::filesystem::file_size("Tarvolo.exe"), short_build_size);
}

TEST_F(PipedImport, ExecutableCutShortBetweenTwoRows) {
    const auto boxes = import_with([] { std::filesystem::resize_file("Tarvolo.exe", 5000); });
    EXPECT_EQ(boxes, std::vector<std::string>{too_short_box});
    EXPECT_EQ(std::filesystem::file_size("Tarvolo.exe"), 5000u);
}

}  // namespace
}  // namespace tarvolo
