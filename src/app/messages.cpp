#include "tarvolo/app/messages.hpp"

#include "tarvolo/app/texts.hpp"

namespace tarvolo {

namespace {

using system::failure_cause;
using system::file_step;

const char* step_text(file_step step) {
    switch (step) {
        case file_step::open:
            return texts::steps::open;
        case file_step::examine:
            return texts::steps::examine;
        case file_step::read:
            return texts::steps::read;
        case file_step::write:
            return texts::steps::write;
        case file_step::flush:
            return texts::steps::flush;
        case file_step::close:
            return texts::steps::close;
        case file_step::replace:
            return texts::steps::replace;
        case file_step::remove:
            return texts::steps::remove;
        case file_step::make_folder:
            return texts::steps::make_folder;
    }
    return texts::steps::open;
}

std::string cause_text(const system::io_failure& failure) {
    switch (failure.cause()) {
        case failure_cause::in_use:
            return texts::causes::in_use;
        case failure_cause::read_only:
            return texts::causes::read_only;
        case failure_cause::access_denied:
            return texts::causes::access_denied;
        case failure_cause::not_found:
            return texts::causes::not_found;
        case failure_cause::disk_full:
            return texts::causes::disk_full;
        case failure_cause::not_regular_file:
            return texts::causes::not_regular_file;
        case failure_cause::same_file:
            return texts::causes::same_file;
        case failure_cause::other:
            break;
    }
    return failure.system_message();
}

message box_for(const outcome& ended) {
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

}  // namespace

std::string failure_line(const system::io_failure& failure) {
    return std::string(texts::could_not) + step_text(failure.step()) + " \"" +
           failure.path().u8string() + "\": " + cause_text(failure);
}

message message_for(const outcome& ended) {
    message told = box_for(ended);
    if (ended.failure) {
        told.text += '\n' + failure_line(*ended.failure);
    }
    return told;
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
