#include "tarvolo/app/executable_destination.hpp"

#include "tarvolo/system/file.hpp"

namespace tarvolo {

class executable_row final : public row_writer {
  public:
    executable_row(executable_destination& destination)
        : destination_(destination),
          file_(system::file::open_existing(destination.exe_, system::file::access::read_write)),
          table_(locate_table(file_)) {}

    void write(const map_entry& checked) override {
        const int team = checked.team.value();
        std::optional<chant_entry> found = destination_.before_[team];
        if (!found && table_.holds_whole_table()) {
            found = read_entry(file_, table_, checked.team);
        }
        write_entry(file_, table_, checked.team, checked.entry);
        destination_.before_[team] = found;
        destination_.after_[team] = checked.entry;
    }

    void finish() override { file_.close(); }

  private:
    executable_destination& destination_;
    system::file file_;
    table_location table_;
};

std::unique_ptr<row_writer> executable_destination::open_row() {
    rows_opened_ = true;
    return std::make_unique<executable_row>(*this);
}

void executable_destination::flush_written() {
    if (rows_opened_) {
        system::file exe = system::file::open_existing(exe_, system::file::access::read_write);
        exe.sync_data();
        exe.close();
    }
}

std::size_t executable_destination::entries_changed() const {
    std::size_t changed = 0;
    for (int team = 0; team < team_count; ++team) {
        changed += before_[team] && *before_[team] != after_[team] ? 1 : 0;
    }
    return changed;
}

}  // namespace tarvolo
