#include "tarvolo/app/create_map.hpp"

#include <string>
#include <vector>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/file_names.hpp"
#include "tarvolo/map/map_lines.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/table/chant_table.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

namespace {

// Lines go to the file in as few writes as they can; when a write fails
// partway (a full disk), the file is cut back to the last whole line it got,
// so it keeps the header and every finished row, and never half a row.
class map_writer {
  public:
    explicit map_writer(const std::filesystem::path& path) : file_(system::file::create(path)) {}

    void write(const std::vector<std::string>& lines) {
        std::string text;
        std::vector<std::uint64_t> line_ends;
        for (const std::string& line : lines) {
            text += line;
            line_ends.push_back(finished_ + text.size());
        }
        try {
            file_.write_at(finished_, text.data(), text.size());
        } catch (const io_failure&) {
            cut_back_to_whole_lines(line_ends);
            throw;
        }
        finished_ += text.size();
    }

    void close() { file_.close(); }

  private:
    void cut_back_to_whole_lines(const std::vector<std::uint64_t>& line_ends) {
        try {
            const std::uint64_t reached = file_.size();
            std::uint64_t keep = finished_;
            for (std::uint64_t end : line_ends) {
                keep = end <= reached ? end : keep;
            }
            file_.truncate(keep);
        } catch (const io_failure&) {
            // The first failure is the one to report.
        }
    }

    system::file file_;
    std::uint64_t finished_ = 0;
};

void write_map(const std::filesystem::path& exe) {
    const std::uint64_t offset = table_offset(exe);
    map_writer map(map_file_name(exe));
    map.write({header_line()});
    const chant_table table = read_table(exe, offset);
    std::vector<std::string> rows;
    for (int team = 0; team < team_count; ++team) {
        rows.push_back(entry_line(team, table[team]));
    }
    map.write(rows);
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
