#include "tarvolo/app/create_map.hpp"

#include <string>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/file_names.hpp"
#include "tarvolo/map/map_lines.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/table/chant_table.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

namespace {

// Each row reaches the file before the next one is made, so a failure leaves
// the header and every finished row behind, and never half a row.
class map_writer {
  public:
    explicit map_writer(const std::filesystem::path& path) : file_(system::file::create(path)) {}

    void append(const std::string& line) {
        try {
            file_.write_at(finished_, line.data(), line.size());
        } catch (const io_failure&) {
            try {
                file_.truncate(finished_);
            } catch (const io_failure&) {
                // The first failure is the one to report.
            }
            throw;
        }
        finished_ += line.size();
    }

    void close() { file_.close(); }

  private:
    system::file file_;
    std::uint64_t finished_ = 0;
};

void write_map(const std::filesystem::path& exe) {
    const std::uint64_t offset = table_offset(exe);
    map_writer map(map_file_name(exe));
    map.append(header_line());
    const chant_table table = read_table(exe, offset);
    for (int team = 0; team < team_count; ++team) {
        map.append(entry_line(team, table[team]));
    }
    map.close();
}

}  // namespace

outcome export_map(const std::filesystem::path& exe) {
    try {
        write_map(exe);
    } catch (const io_failure& e) {
        return {result::map_creation_failed, {}, e.what()};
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
