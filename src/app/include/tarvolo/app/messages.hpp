#pragma once

#include <string>

#include "tarvolo/app/outcome.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// What the user is told of an outcome: a box of one kind, or, for a
// malformed map, a diagnostic line and no box.
struct message {
    enum class kind { information, error, diagnostic };
    kind shown_as;
    std::string text;
};

message message_for(const outcome& ended);

// Shows the message of an outcome through the front-end's dialogs.
void report(const outcome& ended, user_dialogs& dialogs);

}  // namespace tarvolo
