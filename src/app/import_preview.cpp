#include "tarvolo/app/import_preview.hpp"

#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/table_too_short.hpp"

namespace tarvolo {

namespace {

// The table in memory, with the import's check that the file holds it.
class table_row final : public row_writer {
  public:
    table_row(chant_table& table, const table_location& location, const std::filesystem::path& exe)
        : table_(table), location_(location), exe_(exe) {}

    void write(const map_entry& checked) override {
        if (!location_.holds_whole_table()) {
            throw table_too_short(exe_);
        }
        table_[checked.team.value()] = checked.entry;
    }
    void finish() override {}

  private:
    chant_table& table_;
    const table_location& location_;
    const std::filesystem::path& exe_;
};

class table_destination final : public entry_destination {
  public:
    table_destination(chant_table& table, const table_location& location,
                      const std::filesystem::path& exe)
        : table_(table), location_(location), exe_(exe) {}
    std::unique_ptr<row_writer> open_row() override {
        return std::make_unique<table_row>(table_, location_, exe_);
    }

  private:
    chant_table& table_;
    const table_location& location_;
    const std::filesystem::path& exe_;
};

std::vector<entry_change> changes_between(const chant_table& before, const chant_table& after) {
    std::vector<entry_change> changes;
    for (int t = 0; t < team_count; ++t) {
        if (before[t] != after[t]) {
            changes.push_back({*team_id::from(t), before[t], after[t]});
        }
    }
    return changes;
}

outcome outcome_of(const rows_result& applied, const std::filesystem::path& exe) {
    outcome ended{operation::preview, result::preview_complete, exe};
    switch (applied.end) {
        case rows_end::all_applied:
            break;
        case rows_end::map_unreadable:
            ended.what = result::map_reading_failed;
            ended.failure = applied.failure;
            break;
        case rows_end::destination_failed:  // a table in memory takes every entry
        case rows_end::table_missing:
            ended.what = result::table_missing;
            break;
        case rows_end::malformed:
            ended.what = result::import_stopped;
            ended.stop = import_stop{*applied.stop, applied.separator, applied.rows_applied,
                                     applied.rows_left};
            break;
    }
    return ended;
}

}  // namespace

import_preview preview_import(const std::filesystem::path& exe, const std::filesystem::path& map) {
    table_location location{};
    chant_table before{};
    try {
        const system::file file = system::file::open_existing(exe, system::file::access::read);
        location = locate_table(file);
        before = read_table(file, location);
    } catch (const system::io_failure& e) {
        return {{operation::preview, result::executable_unreadable, exe, e}, {}};
    }
    chant_table after = before;
    table_destination destination(after, location, exe);
    const rows_result applied = apply_rows(map, destination);
    return {outcome_of(applied, exe), changes_between(before, after)};
}

}  // namespace tarvolo
