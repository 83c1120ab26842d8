#include "tarvolo/app/import_plan.hpp"

#include <algorithm>

#include "tarvolo/map/malformed_data.hpp"

namespace tarvolo {

namespace {

// A line of nothing but blanks, or the Ctrl-Z that old editors put last.
bool is_blank(const csv_row& row) {
    for (const std::string& field : row.fields) {
        if (field.find_first_not_of(" \t\x1a") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// How many rows stand after the one read last, up to the last one that is
// not blank; a row that cannot be read ends the count.
std::size_t count_rows_left(map_reader& rows) {
    std::size_t read = 0;
    std::size_t up_to_last_filled = 0;
    try {
        while (const std::optional<csv_row> row = rows.next_row()) {
            ++read;
            up_to_last_filled = is_blank(*row) ? up_to_last_filled : read;
        }
    } catch (const std::exception&) {
        // Counting stops where reading does.
    }
    return up_to_last_filled;
}

// A row's entry in the plan. An empty label on an entry whose index has no
// label keeps that index, as the export wrote it; any other label that is
// none of the four gives archive 0, which the check notes.
void apply_row(import_plan& plan, const map_entry& row) {
    const auto t = static_cast<std::size_t>(row.team.value());
    const chant_entry& found = plan.before[t];
    const bool kept = row.archive.empty && !found.names_an_archive();
    plan.after[t] = {row.bin_id, kept ? found.archive_index : row.archive.index};
    plan.line_of[t] = row.line;
    if (!row.archive.exact && !kept) {
        plan.findings.inexact_labels.add(row.line);
    }
    ++plan.rows_applied;
}

void stop_at(import_plan& plan, const malformed_data& row, map_reader& rows) {
    plan.stop = import_stop{row, rows.separator(), plan.rows_applied, count_rows_left(rows)};
}

}  // namespace

import_plan plan_rows(map_reader& rows, const chant_table& table) {
    import_plan plan;
    plan.before = table;
    plan.after = table;
    const map_columns columns = rows.columns();
    try {
        while (const std::optional<csv_row> row = rows.next_row()) {
            if (is_blank(*row)) {
                // Blank lines at the end are no stop; before further rows
                // they are.
                stop_at(plan, malformed_data(row->line, malformed_data::problem::blank_line), rows);
                if (plan.stop->rows_left == 0) {
                    plan.stop.reset();
                }
                return plan;
            }
            apply_row(plan, entry_of_row(*row, columns));
        }
    } catch (const malformed_data& e) {
        stop_at(plan, e, rows);
    }
    return plan;
}

std::vector<entry_change> import_plan::changes() const {
    std::vector<entry_change> changes;
    for (int t = 0; t < team_count; ++t) {
        const auto i = static_cast<std::size_t>(t);
        if (before[i] != after[i]) {
            changes.push_back({*team_id::from(t), before[i], after[i]});
        }
    }
    return changes;
}

line_list import_plan::lines_unlike_the_table() const {
    std::vector<std::size_t> lines;
    for (std::size_t t = 0; t < line_of.size(); ++t) {
        if (before[t] != after[t]) {
            lines.push_back(line_of[t]);
        }
    }
    if (stop) {
        lines.push_back(stop->row.line());
    }
    std::sort(lines.begin(), lines.end());
    line_list listed;
    for (std::size_t line : lines) {
        listed.add(line);
    }
    return listed;
}

}  // namespace tarvolo
