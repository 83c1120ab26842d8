#include "test_support.hpp"

#include <fstream>
#include <random>
#include <stdexcept>

namespace tarvolo::testing {

scratch_dir::scratch_dir() : previous_(std::filesystem::current_path()) {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        dir_ = base / ("tarvolo-test-" + std::to_string(seed()));
        if (std::filesystem::create_directory(dir_)) {
            break;
        }
    }
    std::filesystem::current_path(dir_);
}

scratch_dir::~scratch_dir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("test could not write " + file.string());
    }
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("test could not read " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void make_sized_file(const std::filesystem::path& file, std::uint64_t size) {
    write_file(file, "");
    std::filesystem::resize_file(file, size);
}

void put_bytes(const std::filesystem::path& file, std::uint64_t pos,
               const std::vector<std::uint8_t>& bytes) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(static_cast<std::streamoff>(pos));
    io.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
    if (!io.flush()) {
        throw std::runtime_error("test could not patch " + file.string());
    }
}

void put_entry(const std::filesystem::path& file, std::uint64_t offset, int team_id,
               std::uint16_t bin_id, std::uint16_t archive_index) {
    put_bytes(file, offset + 4 * static_cast<std::uint64_t>(team_id),
              {static_cast<std::uint8_t>(bin_id & 0xFF), static_cast<std::uint8_t>(bin_id >> 8),
               static_cast<std::uint8_t>(archive_index & 0xFF),
               static_cast<std::uint8_t>(archive_index >> 8)});
}

chant_entry sample_entry(int team_id) {
    return {static_cast<std::uint16_t>(1000 + team_id), static_cast<std::uint16_t>(team_id % 4)};
}

std::filesystem::path make_executable(const std::filesystem::path& file, std::uint64_t size) {
    make_sized_file(file, size);
    const std::uint64_t offset = table_offset_for_size(size);
    std::vector<std::uint8_t> table;
    for (int t = 0; t < team_count; ++t) {
        const chant_entry e = sample_entry(t);
        table.insert(table.end(), {static_cast<std::uint8_t>(e.bin_id & 0xFF),
                                   static_cast<std::uint8_t>(e.bin_id >> 8),
                                   static_cast<std::uint8_t>(e.archive_index), 0});
    }
    put_bytes(file, offset, table);
    return file;
}

}  // namespace tarvolo::testing
