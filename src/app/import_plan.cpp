#include "tarvolo/app/import_plan.hpp"

#include <algorithm>

namespace tarvolo::app {

namespace {

// A row's entry in the plan. An empty label on an entry whose index has no
// label keeps that index, as the export wrote it; any other label that is
// none of the four gives archive 0, which the check notes.
void apply_row(import_plan& plan, const map::map_entry& row) {
    const auto t = static_cast<std::size_t>(row.team.value());
    const table::chant_entry& found = plan.before[t];
    const bool kept = row.archive.empty && !found.names_an_archive();
    plan.after[t] = {row.bin_id, kept ? found.archive_index : row.archive.index};
    plan.line_of[t] = row.line;
    plan.keeps_index[t] = kept;
    if (!row.archive.exact && !kept) {
        plan.findings.inexact_labels.add(row.line);
    }
}

}  // namespace

import_plan plan_rows(map::map_reader& rows, const table::chant_table& table) {
    import_plan plan;
    plan.before = table;
    plan.after = table;
    for (map::map_step step = rows.next(); step.entry || step.stop; step = rows.next()) {
        if (step.stop) {
            plan.stop = std::move(step.stop);
            break;
        }
        apply_row(plan, *step.entry);
    }
    return plan;
}

std::vector<entry_change> import_plan::changes() const {
    std::vector<entry_change> changes;
    for (int t = 0; t < table::team_count; ++t) {
        const auto i = static_cast<std::size_t>(t);
        if (before[i] != after[i]) {
            changes.push_back({*table::team_id::from(t), before[i], after[i]});
        }
    }
    return changes;
}

import_plan import_plan::rebased_on(const table::chant_table& found) const {
    import_plan plan = *this;
    plan.before = found;
    for (std::size_t t = 0; t < found.size(); ++t) {
        if (line_of[t] == 0) {
            plan.after[t] = found[t];
        } else if (keeps_index[t] && !found[t].names_an_archive()) {
            plan.after[t].archive_index = found[t].archive_index;
        }
    }
    return plan;
}

line_list import_plan::lines_unlike_the_table() const {
    std::vector<std::size_t> lines;
    for (std::size_t t = 0; t < line_of.size(); ++t) {
        if (before[t] != after[t]) {
            lines.push_back(line_of[t]);
        }
    }
    // A map with no rows holds no entries: nothing of it is lost.
    if (stop && stop->row.what_is_wrong() != map::malformed_data::problem::empty_map) {
        lines.push_back(stop->row.line());
    }
    std::sort(lines.begin(), lines.end());
    line_list listed;
    for (std::size_t line : lines) {
        listed.add(line);
    }
    return listed;
}

}  // namespace tarvolo::app
