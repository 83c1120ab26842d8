#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "chant_table.hpp"
#include "user_dialogs.hpp"

namespace tarvolo::testing {

// A fresh directory that is the working directory for the test's lifetime.
class scratch_dir {
  public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

void write_file(const std::filesystem::path& file, const std::string& bytes);
std::string read_file(const std::filesystem::path& file);

// A sparse file of `size` zero bytes.
void make_sized_file(const std::filesystem::path& file, std::uint64_t size);
void put_bytes(const std::filesystem::path& file, std::uint64_t pos,
               const std::vector<std::uint8_t>& bytes);
void put_entry(const std::filesystem::path& file, std::uint64_t offset, int team_id,
               std::uint16_t bin_id, std::uint16_t archive_index);

// An executable of the common build: table at the later offset, every entry
// filled with a value that tells it apart (BIN ID 1000 + t, archive t % 4).
std::filesystem::path make_executable(const std::filesystem::path& file,
                                      std::uint64_t size = short_build_size + 1);
chant_entry sample_entry(int team_id);

// Stands in for the window: records the boxes and answers the chooser from
// a script of paths, the last of which stays the answer once reached (an
// empty path is a cancel).
class recording_dialogs : public user_dialogs {
  public:
    explicit recording_dialogs(std::filesystem::path answer = {}) : answers{std::move(answer)} {}

    void show_information(const std::string& text) override { boxes.push_back("info: " + text); }
    void show_error(const std::string& text) override { boxes.push_back("error: " + text); }
    std::filesystem::path choose_file(const open_file_request& request) override {
        requests.push_back(request);
        std::filesystem::path answer = answers.empty() ? std::filesystem::path() : answers.front();
        if (answers.size() > 1) {
            answers.pop_front();
        }
        return answer;
    }

    std::deque<std::filesystem::path> answers;
    std::vector<std::string> boxes;
    std::vector<open_file_request> requests;
};

}  // namespace tarvolo::testing
