#pragma once

#include <array>
#include <optional>
#include <vector>

#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

struct entry_change {
    team_id team;
    chant_entry before;
    chant_entry after;
};

// What the rows of an import do to the table, entry by entry: each entry as
// its first write found it and as its last write left it. An entry written
// and then written back as it was has not changed. The import and its
// preview keep one each, and count the same way.
class change_log {
  public:
    // Whether an entry was written already (its first bytes are known).
    bool knows(team_id team) const { return before_[index(team)].has_value(); }
    // Before a write: the entry as it is; kept for its first write only.
    void before(team_id team, const chant_entry& found);
    void after(team_id team, const chant_entry& written);

    // One change per entry that now differs from what it first held, in
    // Team ID order.
    std::vector<entry_change> changes() const;

  private:
    static std::size_t index(team_id team) { return static_cast<std::size_t>(team.value()); }

    std::array<std::optional<chant_entry>, team_count> before_{};
    std::array<chant_entry, team_count> after_{};
};

}  // namespace tarvolo
