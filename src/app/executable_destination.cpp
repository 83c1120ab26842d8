#include "tarvolo/app/executable_destination.hpp"

#include "tarvolo/system/file.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

namespace {

class executable_row final : public row_writer {
  public:
    explicit executable_row(const std::filesystem::path& exe)
        : file_(system::file::open_existing(exe, system::file::access::read_write)),
          table_(locate_table(file_)) {}

    void write(const map_entry& checked) override {
        write_entry(file_, table_, checked.team, checked.entry);
    }

    void finish() override { file_.close(); }

  private:
    system::file file_;
    table_location table_;
};

}  // namespace

std::unique_ptr<row_writer> executable_destination::open_row() {
    rows_opened_ = true;
    return std::make_unique<executable_row>(exe_);
}

void executable_destination::flush_written() {
    if (rows_opened_) {
        system::file exe = system::file::open_existing(exe_, system::file::access::read_write);
        exe.sync_data();
        exe.close();
    }
}

}  // namespace tarvolo
