/*
 * Exports the executable's chant table as a CSV file and reports the result in a dialog.
 * create_map rejects an empty path and turns an io_failure into an error box, while write_map
 * feeds the header and one line per team to map_writer, which flushes each line and keeps count of
 * the bytes that are complete.
 */
#include "create_map.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "archive_labels.hpp"
#include "chant_table.hpp"
#include "csv_writer.hpp"
#include "failures.hpp"
#include "file_names.hpp"
#include "texts.hpp"

namespace tarvolo {

namespace {

// Each row reaches the file before the next one is made, so a failure leaves
// the header and every finished row behind, and never half a row.
class map_writer {
  public:
    // `file_` opens from the member `path_`, since the parameter has been moved from by then;
    // `path_` must therefore stay declared before `file_`. Binary mode keeps the CR LF of each
    // line as it is.
    explicit map_writer(std::filesystem::path path)
        : path_(std::move(path)), file_(path_, std::ios::binary | std::ios::trunc) {
        if (!file_) {
            throw io_failure("cannot create the chants map");
        }
    }

    void append(const std::string& line) {
        file_.write(line.data(), static_cast<std::streamsize>(line.size()));
        if (!file_.flush()) {
            // Closed before the cut, so that no buffered bytes can land in the file after it. If
            // the first row fails after the 25-byte header, the file is cut back to 25 bytes. An
            // error from the cut is dropped in favour of the write failure.
            file_.close();
            std::error_code ignored;
            std::filesystem::resize_file(path_, finished_, ignored);
            throw io_failure("cannot write the chants map");
        }
        finished_ += line.size();
    }

  private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::uintmax_t finished_ = 0;
};

void write_map(const std::filesystem::path& exe) {
    // Found before map_writer truncates the file, so an exception here leaves an earlier map of
    // the same name untouched.
    const std::uint64_t offset = table_offset(exe);
    map_writer map(map_file_name(exe));
    map.append(csv_line({"Team ID", "BIN ID", "AFS FILE"}));
    const chant_table table = read_table(exe, offset);
    for (int team_id = 0; team_id < team_count; ++team_id) {
        const chant_entry& entry = table[team_id];
        map.append(csv_line({std::to_string(team_id), std::to_string(entry.bin_id),
                             archive_label(entry.archive_index)}));
    }
}

}  // namespace

void create_map(const std::filesystem::path& filename, user_dialogs& dialogs) {
    if (filename.empty()) {
        dialogs.show_information(texts::select_executable_first);
        return;
    }
    try {
        write_map(filename);
    } catch (const io_failure&) {
        dialogs.show_error(texts::map_creation_failed);
        return;
    }
    dialogs.show_information(texts::map_created);
}

}  // namespace tarvolo
