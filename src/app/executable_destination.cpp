/*
 * Writes map rows into an executable's table and notes in a shared change log what an entry held
 * before and after. A row writer opens the file on construction and closes it in finish;
 * flush_written then opens it once more to sync the data, and does nothing when no row was opened.
 */
#include "tarvolo/app/executable_destination.hpp"

#include "tarvolo/system/file.hpp"

namespace tarvolo {

namespace {

class executable_row final : public row_writer {
  public:
    executable_row(const std::filesystem::path& exe, change_log& log)
        : file_(system::file::open_existing(exe, system::file::access::read_write)),
          table_(locate_table(file_)),
          log_(log) {}

    void write(const map_entry& checked) override {
        // The old entry has to be read before write_entry replaces it, and only for a team's first
        // row; a table cut short is not read.
        if (!log_.knows(checked.team) && table_.holds_whole_table()) {
            log_.before(checked.team, read_entry(file_, table_, checked.team));
        }
        write_entry(file_, table_, checked.team, checked.entry);
        log_.after(checked.team, checked.entry);
    }

    void finish() override { file_.close(); }

  private:
    system::file file_;
    table_location table_;
    change_log& log_;
};

}  // namespace

std::unique_ptr<row_writer> executable_destination::open_row() {
    rows_opened_ = true;
    return std::make_unique<executable_row>(exe_, log_);
}

void executable_destination::flush_written() {
    if (rows_opened_) {
        system::file exe = system::file::open_existing(exe_, system::file::access::read_write);
        exe.sync_data();
        exe.close();
    }
}

}  // namespace tarvolo
