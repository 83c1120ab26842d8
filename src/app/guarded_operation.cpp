#include "tarvolo/app/guarded_operation.hpp"

#include <exception>
#include <string>

namespace tarvolo {

void run_guarded(const std::function<void()>& operation, user_dialogs& dialogs) {
    try {
        operation();
    } catch (const std::exception& e) {
        dialogs.show_diagnostic(std::string("tarvolo-chants-tool: ") + e.what());
    } catch (...) {
        dialogs.show_diagnostic("tarvolo-chants-tool: unexpected failure");
    }
}

}  // namespace tarvolo
