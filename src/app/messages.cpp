#include "tarvolo/app/messages.hpp"

#include "tarvolo/app/texts.hpp"

namespace tarvolo {

message message_for(const outcome& ended) {
    using kind = message::kind;
    switch (ended.what) {
        case result::map_created:
            return {kind::information, texts::map_created};
        case result::map_imported:
            return {kind::information, texts::map_imported};
        case result::preview_complete:
            return {kind::information, ""};
        case result::no_executable_selected:
            return {kind::information, texts::select_executable_first};
        case result::map_creation_failed:
            return {kind::error, texts::map_creation_failed};
        case result::map_reading_failed:
            return {kind::error, texts::map_reading_failed};
        case result::executable_write_failed:
            return {kind::error, texts::executable_write_failed};
        case result::executable_too_short:
            return {kind::error, texts::executable_too_short};
        case result::executable_unreadable:
            return {kind::error, texts::executable_reading_failed(ended.detail)};
        case result::table_missing:
            return {kind::error, texts::executable_reading_failed(ended.detail) + '\n' +
                                     texts::table_missing_reason};
        case result::malformed_map:
            break;
    }
    return {kind::diagnostic, ended.detail};
}

void report(const outcome& ended, user_dialogs& dialogs) {
    const message shown = message_for(ended);
    switch (shown.shown_as) {
        case message::kind::information:
            dialogs.show_information(shown.text);
            break;
        case message::kind::error:
            dialogs.show_error(shown.text);
            break;
        case message::kind::diagnostic:
            dialogs.show_diagnostic(shown.text);
            break;
    }
}

}  // namespace tarvolo
