#include "tarvolo/app/guarded_operation.hpp"

#include <exception>

namespace tarvolo {

void run_guarded(const std::function<void()>& operation, user_dialogs& dialogs) {
    try {
        operation();
    } catch (const std::exception& e) {
        dialogs.show_diagnostic(e.what());
    } catch (...) {
        dialogs.show_diagnostic("unexpected failure");
    }
}

}  // namespace tarvolo
