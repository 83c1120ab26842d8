#include "tarvolo/app/guarded_operation.hpp"

#include <exception>
#include <new>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

namespace {

// The user's box and the diagnostic line for something never expected; both
// are shown without letting anything more escape.
void tell_unexpected(const std::string& line, const std::string& diagnostic,
                     user_dialogs& dialogs) noexcept {
    try {
        dialogs.show_diagnostic(diagnostic);
        dialogs.show_error(std::string(texts::unexpected_failure) + '\n' + line);
    } catch (...) {
        // Nothing is left that could tell it.
    }
}

}  // namespace

void run_guarded(const std::function<void()>& operation, user_dialogs& dialogs) {
    try {
        operation();
    } catch (const system::io_failure& e) {
        tell_unexpected(failure_line(e), e.what(), dialogs);
    } catch (const std::bad_alloc& e) {
        tell_unexpected(texts::out_of_memory, e.what(), dialogs);
    } catch (const std::exception& e) {
        tell_unexpected(texts::internal_failure, e.what(), dialogs);
    } catch (...) {
        tell_unexpected(texts::internal_failure, "unexpected failure", dialogs);
    }
}

}  // namespace tarvolo
