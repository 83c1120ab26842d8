/*
 * Runs a chants map's rows against an in-memory copy of the executable's table and reports which
 * entries would differ, how the run ended and what looked odd. Both entry points go through
 * read_ahead, which opens the map, reads the table, then hands apply_rows a table_destination.
 * That gives out a table_row for each row opened, and these share one table, log and set of
 * findings, so later rows build on earlier ones.
 */
#include "tarvolo/app/import_preview.hpp"

#include <optional>

#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/app/rows_outcome.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/full_path.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

namespace {

// The table in memory, with the import's check that the file holds it; the
// rows whose label is none of the four are noted.
class table_row final : public row_writer {
  public:
    table_row(chant_table& table, const table_location& location, const std::filesystem::path& exe,
              change_log& log, map_findings& findings)
        : table_(table), location_(location), exe_(exe), log_(log), findings_(findings) {}

    void write(const map_entry& checked) override {
        // Checked before the copy or the log is touched: if this throws, both stay as the earlier
        // rows left them.
        require_whole_table(location_, exe_);
        // Must come before the assignment, since entry_of refers into the table itself and would
        // otherwise yield the new value.
        log_.before(checked.team, entry_of(checked.team));
        entry_of(checked.team) = checked.entry;
        log_.after(checked.team, checked.entry);
        if (!checked.label_exact) {
            findings_.inexact_labels.add(checked.line);
        }
    }
    // Nothing is left to do: write has already changed the copy, and no file is held open.
    void finish() override {}

  private:
    chant_entry& entry_of(team_id team) { return table_[static_cast<std::size_t>(team.value())]; }

    chant_table& table_;
    const table_location& location_;
    const std::filesystem::path& exe_;
    change_log& log_;
    map_findings& findings_;
};

class table_destination final : public entry_destination {
  public:
    table_destination(chant_table& table, const table_location& location,
                      const std::filesystem::path& exe, map_findings& findings)
        : table_(table), location_(location), exe_(exe), findings_(findings) {}
    std::unique_ptr<row_writer> open_row() override {
        return std::make_unique<table_row>(table_, location_, exe_, log_, findings_);
    }
    const change_log& log() const { return log_; }

  private:
    chant_table& table_;
    const table_location& location_;
    const std::filesystem::path& exe_;
    // Kept here rather than in table_row so that it spans rows: a BIN ID going 5, 7, 5 over two
    // rows ends as no change.
    change_log log_;
    map_findings& findings_;
};

// What sets the preview and the check apart; the steps in read_ahead are the same for both.
struct reading {
    operation done;
    system::file::access access;
    result when_the_executable_fails;
};

// The map is opened first, as the import opens it before the executable;
// then the executable, once, for its table; then the rows, into a copy.
import_preview read_ahead(const std::filesystem::path& exe, const std::filesystem::path& map,
                          const reading& how) {
    std::optional<map_reader> rows;
    if (const std::optional<rows_result> ended = open_map(map, rows)) {
        return {outcome_of_rows(how.done, exe, *ended), {}, {}};
    }
    table_location location{};
    chant_table table{};
    try {
        system::file file = system::file::open_existing(exe, how.access);
        location = locate_table(file);
        table = read_table(file, location);
        // Closed before any row is applied, so the executable is not held open while the map is
        // read.
        file.close();
    } catch (const system::io_failure& e) {
        return {{how.done, how.when_the_executable_fails, exe, system::at_full_path(e)}, {}, {}};
    }
    map_findings findings;
    // Set after the early returns, so a failed opening carries empty findings.
    findings.header_unnamed = !rows->header_names_the_columns();
    table_destination destination(table, location, exe, findings);
    const rows_result applied = apply_rows(*rows, destination);
    return {outcome_of_rows(how.done, exe, applied), destination.log().changes(), findings};
}

}  // namespace

import_preview preview_import(const std::filesystem::path& exe, const std::filesystem::path& map) {
    return read_ahead(
        exe, map, {operation::preview, system::file::access::read, result::executable_unreadable});
}

import_preview check_import(const std::filesystem::path& exe, const std::filesystem::path& map) {
    return read_ahead(
        exe, map,
        {operation::import_map, system::file::access::read_write, result::executable_write_failed});
}

// False for a check that failed outright, whose findings are empty, so the caller must look at the
// outcome as well.
bool holds_surprises(const import_preview& checked) {
    return checked.findings.header_unnamed || !checked.findings.inexact_labels.empty() ||
           checked.ended.what == result::import_stopped;
}

}  // namespace tarvolo
