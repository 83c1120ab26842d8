// The operations on a full-size executable (22,793,412 bytes, sparse), in
// process: export, import of a full 221-row map that changes every entry,
// its check alone, and import with backup.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/map/map_writing.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace {

using namespace tarvolo::app;
using namespace tarvolo::map;
using namespace tarvolo::table;

bool import_anyway(const checked_import&) {
    return true;
}

// A benchmark that measured a failing operation would measure nothing.
template <class ended>
void expect(ended how, ended wanted) {
    if (how != wanted) {
        throw std::runtime_error("the operation failed");
    }
}

// The copies an import keeps go to the fixture's own folders.
copy_places places_here() {
    return {std::filesystem::current_path(), std::filesystem::current_path() / "player",
            std::filesystem::current_path() / "journals"};
}

// A working directory with the executable and its exported map.
class fixture {
  public:
    fixture() {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvolo-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        std::ofstream("Tarvolo.exe", std::ios::binary).flush();
        std::filesystem::resize_file("Tarvolo.exe", short_build_size);
        expect(export_map("Tarvolo.exe", [](const map_edits&) { return true; }).how,
               export_result::ended::created);
        std::filesystem::copy_file(map_file_name("Tarvolo.exe"), "full.csv");
        std::ofstream changed("changed.csv", std::ios::binary);
        changed << "Team ID,BIN ID,AFS FILE\r\n";
        for (int t = 0; t < team_count; ++t) {
            changed << t << ',' << t + 1 << ",x_text.afs\r\n";
        }
    }
    // The two maps in turn: each import changes all 221 entries.
    const char* next_map() { return (turn_ = !turn_) ? "changed.csv" : "full.csv"; }
    ~fixture() {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(dir_);
    }

  private:
    std::filesystem::path dir_;
    bool turn_ = false;
};

void BM_export(benchmark::State& state) {
    fixture files;
    for (auto _ : state) {
        expect(export_map("Tarvolo.exe", [](const map_edits&) { return true; }).how,
               export_result::ended::created);
    }
}
BENCHMARK(BM_export)->Unit(benchmark::kMillisecond);

void BM_import_full_map(benchmark::State& state) {
    fixture files;
    for (auto _ : state) {
        expect(import_map_file("Tarvolo.exe", false, files.next_map(), import_anyway, places_here())
                   .how,
               import_result::ended::imported);
    }
}
BENCHMARK(BM_import_full_map)->Unit(benchmark::kMillisecond);

// The import's check alone, as diff makes it: the whole map read against
// the executable's table, opened for reading. The import without it is
// BM_import_full_map less this.
void BM_check_import(benchmark::State& state) {
    fixture files;
    for (auto _ : state) {
        expect(preview_import("Tarvolo.exe", "changed.csv").result.how,
               check_result::ended::complete);
    }
}
BENCHMARK(BM_check_import)->Unit(benchmark::kMillisecond);

void BM_import_with_backup(benchmark::State& state) {
    fixture files;
    for (auto _ : state) {
        expect(import_map_file("Tarvolo.exe", true, files.next_map(), import_anyway, places_here())
                   .how,
               import_result::ended::imported);
    }
}
BENCHMARK(BM_import_with_backup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
