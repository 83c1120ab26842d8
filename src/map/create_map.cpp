#include "create_map.hpp"

#include <fstream>
#include <string>

#include "archive_labels.hpp"
#include "chant_table.hpp"
#include "csv_writer.hpp"
#include "failures.hpp"
#include "file_names.hpp"
#include "texts.hpp"

namespace tarvolo {

namespace {

// Each row reaches the file before the next one is made, so a failure leaves
// the header and every finished row behind.
void write_line(std::ofstream& map, const std::string& line) {
    map.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (!map.flush()) {
        throw io_failure("cannot write the chants map");
    }
}

void write_map(const std::filesystem::path& exe) {
    const std::uint64_t offset = table_offset(exe);
    std::ofstream map(map_file_name(exe), std::ios::binary | std::ios::trunc);
    if (!map) {
        throw io_failure("cannot create the chants map");
    }
    write_line(map, csv_line({"Team ID", "BIN ID", "AFS FILE"}));
    const chant_table table = read_table(exe, offset);
    for (int team_id = 0; team_id < team_count; ++team_id) {
        const chant_entry& entry = table[team_id];
        write_line(map, csv_line({std::to_string(team_id), std::to_string(entry.bin_id),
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
