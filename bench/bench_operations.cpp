// The operations on a full-size executable (22,793,412 bytes, sparse), in
// process: export, import of a full 221-row map, and import with backup.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "chant_table.hpp"
#include "create_map.hpp"
#include "file_names.hpp"
#include "import_map.hpp"

namespace {

using namespace tarvolo;

class silent_dialogs : public user_dialogs {
public:
    void show_information(const std::string&) override {}
    void show_error(const std::string& text) override { throw std::runtime_error(text); }
    std::filesystem::path choose_file(const open_file_request&) override { return "full.csv"; }
};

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
        silent_dialogs dialogs;
        create_map("Tarvolo.exe", dialogs);
        std::filesystem::copy_file(map_file_name("Tarvolo.exe"), "full.csv");
    }
    ~fixture() {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

void BM_export(benchmark::State& state) {
    fixture files;
    silent_dialogs dialogs;
    for (auto _ : state) {
        create_map("Tarvolo.exe", dialogs);
    }
}
BENCHMARK(BM_export)->Unit(benchmark::kMillisecond);

void BM_import_full_map(benchmark::State& state) {
    fixture files;
    silent_dialogs dialogs;
    for (auto _ : state) {
        import_map("Tarvolo.exe", false, dialogs);
    }
}
BENCHMARK(BM_import_full_map)->Unit(benchmark::kMillisecond);

void BM_import_with_backup(benchmark::State& state) {
    fixture files;
    silent_dialogs dialogs;
    for (auto _ : state) {
        import_map("Tarvolo.exe", true, dialogs);
    }
}
BENCHMARK(BM_import_with_backup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
