#include "tarvolo/app/import_map.hpp"

#include "tarvolo/app/backup.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

namespace {

// The executable, opened for one row and closed on every way out of it.
class executable_row final : public row_writer {
  public:
    explicit executable_row(const std::filesystem::path& exe) {
        if (!file_.open(exe, std::ios::in | std::ios::out | std::ios::binary)) {
            throw io_failure("cannot open the executable for writing");
        }
        table_ = locate_table(file_);
    }

    void write(const map_entry& checked) override {
        write_entry(file_, table_, checked.team, checked.entry);
    }

    void finish() override {
        if (!file_.close()) {
            throw io_failure("cannot close the executable");
        }
    }

  private:
    std::filebuf file_;
    table_location table_{};
};

class executable_destination final : public entry_destination {
  public:
    explicit executable_destination(std::filesystem::path exe) : exe_(std::move(exe)) {}
    std::unique_ptr<row_writer> open_row() override {
        return std::make_unique<executable_row>(exe_);
    }

  private:
    std::filesystem::path exe_;
};

}  // namespace

outcome import_rows(const std::filesystem::path& exe, bool backup,
                    const std::filesystem::path& map) {
    if (backup) {
        try {
            make_backup(exe);
        } catch (const io_failure&) {
            return {result::map_reading_failed, {}};
        }
    }
    executable_destination destination(exe);
    const rows_result applied = apply_rows(map, destination);
    switch (applied.end) {
        case rows_end::all_applied:
            return {result::map_imported, {}};
        case rows_end::map_unreadable:
            return {result::map_reading_failed, {}};
        case rows_end::destination_failed:
            return {result::executable_write_failed, {}};
        case rows_end::table_missing:
            return {result::executable_too_short, {}};
        case rows_end::malformed:
            break;
    }
    return {result::malformed_map, applied.diagnostic};
}

outcome import_map(const std::filesystem::path& filename, bool backup_check,
                   user_dialogs& dialogs) {
    outcome ended{result::no_executable_selected, {}};
    if (!filename.empty()) {
        const std::filesystem::path map = dialogs.choose_file(chants_map_chooser());
        ended = import_rows(filename, backup_check, map);
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
