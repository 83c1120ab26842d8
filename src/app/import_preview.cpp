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
    switch (applied.end) {
        case rows_end::all_applied:
            return {result::preview_complete, {}};
        case rows_end::map_unreadable:
            return {result::map_reading_failed, {}, applied.failure};
        case rows_end::destination_failed:  // a table in memory takes every entry
        case rows_end::table_missing:
            return {result::table_missing, exe.filename().u8string()};
        case rows_end::malformed:
            break;
    }
    return {result::malformed_map, applied.diagnostic};
}

}  // namespace

import_preview preview_import(const std::filesystem::path& exe, const std::filesystem::path& map) {
    table_location location{};
    chant_table before{};
    try {
        location = locate_table(exe);
        before = read_table(exe, location.offset);
    } catch (const system::io_failure& e) {
        return {{result::executable_unreadable, exe.filename().u8string(), e}, {}};
    }
    chant_table after = before;
    table_destination destination(after, location, exe);
    const rows_result applied = apply_rows(map, destination);
    return {outcome_of(applied, exe), changes_between(before, after)};
}

}  // namespace tarvolo
