#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/app/user_dialogs.hpp"
#include "tarvolo/map/map_writing.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {
// The tests read every layer's names as their own.
namespace ui {}
using namespace table;
using namespace map;
using namespace app;
using namespace ui;
}  // namespace tarvolo

namespace tarvolo::testing {

// The exported header row, and the boxes most tests expect, as the
// recording dialogs below write them down. The texts themselves are pinned,
// letter for letter, in test_messages.cpp.
inline const std::string header = header_line();
// The write error with the advice for access denied (and causes that have
// none of their own): administrator rights on Windows, permissions
// elsewhere.
inline const std::string write_error_box = std::string("error: ") + texts::executable_write_failed +
                                           '\n' +
#ifdef _WIN32
                                           texts::write_advice::permissions;
#else
                                           texts::write_advice::check_permissions;
#endif
// A failure line: no se pudo <step> "<file>": <cause>.
inline std::string failure(const char* step, const std::string& file, const std::string& cause) {
    return std::string(texts::could_not) + step + " \"" + file + "\": " + cause;
}
// The box of an import that a row stopped.
inline std::string stopped_box(std::size_t line, const std::string& problem, std::size_t above,
                               std::size_t below) {
    return texts::import_stopped_at(line) + problem + '\n' + texts::rows_above(above) +
           texts::rows_below(below);
}
// Entries an import changes in an executable that make_executable made:
// each team, as the map leaves its entry.
using changed_entries = std::vector<std::pair<int, chant_entry>>;
// "Mapa importado", how many entries changed, then the entries, each as the
// sample executable had it and as the map leaves it, without the box's kind.
std::string imported_text(const changed_entries& changes);
// Names each case of a table of cases after its `name`, in test output and
// in --gtest_filter.
inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };
// A file of the working directory by its full path, as failure lines name it.
inline std::string full(const std::filesystem::path& name) {
    return system::utf8(std::filesystem::current_path() / name);
}
inline const std::string reading_error_box = std::string("error: ") + texts::map_reading_failed;
inline const std::string backup_error_box = std::string("error: ") + texts::backup_failed;
// The lines an import's box adds for what it kept of the game at `exe`:
// its last backup (`backup`), the journal that now holds the untouched game
// where this import was the first to write the game (`first`), then the way
// back, as a window (or the command-line tool) says it.
std::string copies_lines(const std::filesystem::path& exe, bool backup, bool first,
                         bool window = true);
// The same, as the box shows it.
inline std::string imported_box(const changed_entries& changes) {
    return "info: " + imported_text(changes);
}

// For import_map_file: a map that holds surprises is imported as it reads.
// For export_map: a map that holds edits is replaced.
inline bool replace_anyway(const map_edits&) {
    return true;
}
inline bool import_anyway(const checked_import&) {
    return true;
}

// Lines as the command-line tool writes them on standard error: each after
// the program's name.
inline std::string on_stderr(const std::string& lines) {
    std::string told;
    std::size_t start = 0;
    for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        told += "tarvolo-chants: " + lines.substr(start, end + 1 - start);
    }
    return told;
}

// A fresh directory that is the working directory for the test's lifetime,
// and on POSIX the player's home too: the copies the tool keeps in the
// player's documents folder land in it (`Documents/Tarvolo Chants Tool`),
// and its journals (`.local/share`; `AppData` on Windows).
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
    std::string previous_home_;
    std::wstring previous_data_;  // LOCALAPPDATA, on Windows
    bool had_home_ = false;
};

// A last backup of the game at `exe`, holding `bytes`, as an earlier import
// with the box ticked left it.
void make_older_backup(const std::filesystem::path& exe, const std::string& bytes);

// The untouched copy of the game at `exe` that an earlier version kept in
// `folder`, with its record: `<stem> original.bak`.
void make_earlier_untouched_copy(const std::filesystem::path& exe,
                                 const std::filesystem::path& folder);

// Copies kept in folders of the test's own: the last backups in the working
// folder, the untouched copies in "player", the journals in "data".
inline copy_places places_here() {
    return {system::working_folder(), system::full_path("player"), system::full_path("data")};
}
// Where an earlier version kept the untouched copies of games for this run:
// the player's documents folder's "Tarvolo Chants Tool".
std::filesystem::path untouched_folder();
// The journal of the game at `exe` for this run.
std::filesystem::path journal_of_game(const std::filesystem::path& exe);
// The copy of the game at `exe` of the kind asked, as the tool finds it;
// empty where it kept none.
std::filesystem::path copy_of_game(const std::filesystem::path& exe, copy_kind kind);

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

// What an executable holds, read through the table's own rules: where its
// table lies, the whole table, one entry; and raw bytes, read plainly.
std::uint64_t table_offset_of(const std::filesystem::path& exe);
chant_table table_of(const std::filesystem::path& exe);
chant_entry entry_of(const std::filesystem::path& exe, int team_id);
std::string bytes_at(const std::filesystem::path& file, std::uint64_t pos, std::size_t count);
// A Team ID that the test knows lies inside the table.
inline team_id team(int t) {
    return *team_id::from(t);
}

// Stands in for every front-end: records the boxes, the questions and the
// diagnostics, answers every question with `answer` (Yes unless set), and
// answers the chooser from a script of paths, the last of which stays the
// answer once reached (an empty path is a cancel).
class recording_dialogs : public user_dialogs {
  public:
    explicit recording_dialogs(std::filesystem::path answer = {}) : answers{std::move(answer)} {}

    void show_information(const std::string& text) override { boxes.push_back("info: " + text); }
    // Told as any information box; the file whose folder it offers, kept.
    void show_file_information(const std::string& text,
                               const std::filesystem::path& file) override {
        boxes.push_back("info: " + text);
        files_told.push_back(file);
    }
    void show_error(const std::string& text) override { boxes.push_back("error: " + text); }
    bool ask(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    void show_diagnostic(const std::string& text) override { diagnostics.push_back(text); }
    // Answers from `choices`, each once, then the first item.
    std::optional<std::size_t> choose_one(const std::vector<std::string>& items) override {
        menus.push_back(items);
        if (choices.empty()) {
            return items.empty() ? std::nullopt : std::optional<std::size_t>(0);
        }
        const std::optional<std::size_t> choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // Answers from `save_answers`, each once, then a cancel.
    std::filesystem::path choose_save_file(const save_file_request& request) override {
        save_requests.push_back(request);
        if (save_answers.empty()) {
            return {};
        }
        std::filesystem::path answer = save_answers.front();
        save_answers.pop_front();
        return answer;
    }
    std::filesystem::path choose_file(const open_file_request& request) override {
        requests.push_back(request);
        std::filesystem::path answer = answers.empty() ? std::filesystem::path() : answers.front();
        if (answers.size() > 1) {
            answers.pop_front();
        }
        return answer;
    }

    std::deque<std::filesystem::path> answers;
    bool answer = true;
    std::vector<std::string> boxes;
    std::vector<std::string> questions;
    std::vector<std::string> diagnostics;
    std::vector<open_file_request> requests;
    std::deque<std::optional<std::size_t>> choices;
    std::vector<std::vector<std::string>> menus;
    std::deque<std::filesystem::path> save_answers;
    std::vector<save_file_request> save_requests;
    std::vector<std::filesystem::path> files_told;
};

// A front-end's own dialogs, whose boxes are real, with the choosers
// answered from a script instead: each answer once, then a cancel (an
// empty path). The save chooser is the real one where `real_save_chooser`
// is set.
template <class dialogs>
class scripted_chooser : public dialogs {
  public:
    std::filesystem::path choose_file(const open_file_request&) override { return next(answers); }
    std::filesystem::path choose_save_file(const save_file_request& request) override {
        return real_save_chooser ? dialogs::choose_save_file(request) : next(save_answers);
    }
    std::deque<std::filesystem::path> answers;
    std::deque<std::filesystem::path> save_answers;
    bool real_save_chooser = false;

  private:
    static std::filesystem::path next(std::deque<std::filesystem::path>& script) {
        if (script.empty()) {
            return {};
        }
        std::filesystem::path answer = script.front();
        script.pop_front();
        return answer;
    }
};

#ifndef _WIN32
// Real faults while running as root: `prepare` runs in a forked child (to
// give up root, or to limit the size of the files it writes), then `body`,
// whose text comes back through a pipe.
struct child_result {
    enum class ended { ran, could_not_prepare, failed } how;
    std::string text;
};
child_result run_in_child(const std::function<bool()>& prepare,
                          const std::function<std::string()>& body);

// For `prepare`: files larger than `bytes` cannot be written (a full disk);
// the process becomes an unprivileged user.
bool limit_file_size(std::uint64_t bytes);
bool become_unprivileged();
// For `prepare`: the working directory becomes a read-only mount, as a disc
// or a file system mounted read-only is. False where mounts cannot be made.
bool mount_here_read_only();
// For `prepare`: the kernel refuses to copy between files (copy_file_range
// fails with `error`), as it does between two file systems, so a copy takes
// the buffered way. False where the filter cannot be installed.
bool refuse_kernel_copy(int error);
// For `prepare`: every positioned read (pread) fails with `error`, as on a
// failing disk; files opened before still write. False where the filter
// cannot be installed.
bool refuse_positioned_reads(int error);
#endif

}  // namespace tarvolo::testing
