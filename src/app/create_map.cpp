#include "tarvolo/app/create_map.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/file_names.hpp"
#include "tarvolo/map/map_lines.hpp"
#include "tarvolo/table/chant_table.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

namespace {

// Each row reaches the file before the next one is made, so a failure leaves
// the header and every finished row behind, and never half a row.
class map_writer {
  public:
    explicit map_writer(std::filesystem::path path)
        : path_(std::move(path)), file_(path_, std::ios::binary | std::ios::trunc) {
        if (!file_) {
            throw io_failure("cannot create the chants map");
        }
    }

    void append(const std::string& line) {
        file_.write(line.data(), static_cast<std::streamsize>(line.size()));
        if (!file_.flush()) {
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
    const std::uint64_t offset = table_offset(exe);
    map_writer map(map_file_name(exe));
    map.append(header_line());
    const chant_table table = read_table(exe, offset);
    for (int team = 0; team < team_count; ++team) {
        map.append(entry_line(team, table[team]));
    }
}

}  // namespace

outcome export_map(const std::filesystem::path& exe) {
    try {
        write_map(exe);
    } catch (const io_failure&) {
        return {result::map_creation_failed, {}};
    }
    return {result::map_created, {}};
}

outcome create_map(const std::filesystem::path& filename, user_dialogs& dialogs) {
    const outcome ended =
        filename.empty() ? outcome{result::no_executable_selected, {}} : export_map(filename);
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
