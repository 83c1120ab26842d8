/*
 * Runs an operation and turns whatever it throws into one flushed diagnostic line. Malformed data
 * is caught first so that its text appears without the program's prefix.
 */
#include "guarded_operation.hpp"

#include <exception>

#include "failures.hpp"

namespace tarvolo {

void run_guarded(const std::function<void()>& operation, std::ostream& diagnostics) {
    try {
        operation();
    } catch (const malformed_data& e) {
        diagnostics << e.what() << std::endl;
    } catch (const std::exception& e) {
        diagnostics << "tarvolo-chants-tool: " << e.what() << std::endl;
    } catch (...) {
        diagnostics << "tarvolo-chants-tool: unexpected failure" << std::endl;
    }
}

}  // namespace tarvolo
