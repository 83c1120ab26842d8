/*
 * Keeps for a team the entry first found and the entry last written, and lists the teams where the
 * two differ.
 */
#include "tarvolo/app/change_log.hpp"

namespace tarvolo {

void change_log::before(team_id team, const chant_entry& found) {
    if (!knows(team)) {
        before_[index(team)] = found;
    }
}

void change_log::after(team_id team, const chant_entry& written) {
    after_[index(team)] = written;
}

std::vector<entry_change> change_log::changes() const {
    std::vector<entry_change> changes;
    for (int t = 0; t < team_count; ++t) {
        const std::optional<chant_entry>& found = before_[static_cast<std::size_t>(t)];
        // An entry that went from A to B and back to A is no change, since the steps between are
        // not kept.
        if (found && *found != after_[static_cast<std::size_t>(t)]) {
            changes.push_back({*team_id::from(t), *found, after_[static_cast<std::size_t>(t)]});
        }
    }
    return changes;
}

}  // namespace tarvolo
