/*
 * Builds the failure's one-line message from the step, the path and the system's text, and keeps
 * the parts for callers that need them singly.
 */
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

namespace {

const char* verb_of(file_step step) {
    switch (step) {
        case file_step::open:
            return "open";
        case file_step::examine:
            return "examine";
        case file_step::read:
            return "read";
        case file_step::write:
            return "write";
        case file_step::flush:
            return "flush";
        case file_step::close:
            return "close";
        case file_step::replace:
            return "replace";
        case file_step::remove:
            return "remove";
        case file_step::make_folder:
            return "make the folder";
    }
    // Reached only by a value outside the enumerators.
    return "use";
}

}  // namespace

// The base class is initialised first, so the message is made before `path` and `system_message`
// are moved from. A step of open on a.bin with the text "denied" reads: cannot open "a.bin":
// denied.
io_failure::io_failure(file_step step, std::filesystem::path path, failure_cause cause,
                       std::string system_message)
    : std::runtime_error(std::string("cannot ") + verb_of(step) + " \"" + path.u8string() +
                         "\": " + system_message),
      step_(step),
      path_(std::move(path)),
      cause_(cause),
      system_message_(std::move(system_message)) {}

}  // namespace tarvolo::system
