/*
 * Describes the file choosers the program can ask for, checks a named executable, and turns
 * exceptions into text for the user. The chooser functions only fill in request values; showing a
 * chooser is up to their caller. run_guarded is the outermost layer: what an operation throws goes
 * through unexpected, which splits it into a message and a diagnostic.
 */
#include "tarvolo/app/user_dialogs.hpp"

#include <new>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

// The wanted filter comes first. Each label repeats its pattern: "Maps" with "*.csv" becomes "Maps
// (*.csv)".
std::vector<offered_filter> offered_filters(const file_filter& wanted) {
#ifdef _WIN32
    const std::string any_file = "*.*";
#else
    const std::string any_file = "*";
#endif
    return {{wanted.label + " (" + wanted.pattern + ")", wanted.pattern},
            {std::string(texts::all_files_filter) + " (" + any_file + ")", any_file}};
}

open_file_request executable_chooser(const std::filesystem::path& start_folder) {
    return {system::utf8(start_folder),
            texts::executable_chooser_title,
            {texts::executable_filter, texts::executable_pattern}};
}

open_file_request chants_map_chooser() {
    return {".", texts::map_chooser_title, {texts::map_filter, texts::map_pattern}};
}

save_file_request other_map_chooser(const std::filesystem::path& proposed_name) {
    return {".",
            texts::other_map_chooser_title,
            {texts::map_filter, texts::map_pattern},
            proposed_name};
}

// An empty path means that the error has already been shown. Only an io_failure from the open is
// handled here; other exceptions reach the caller.
std::filesystem::path named_executable(const std::filesystem::path& named, user_dialogs& dialogs) {
    const std::filesystem::path full = system::full_path(named);
    try {
        table::executable::open(full, table::executable::access::read).close();
        return full;
    } catch (const system::io_failure& e) {
        dialogs.show_error(std::string(texts::named_file_not_selected) + '\n' +
                           failure_line(e, file_role::executable));
        return {};
    }
}

// `thrown` must hold an exception, since rethrowing a null pointer is undefined.
unexpected_failure unexpected(std::exception_ptr thrown) {
    const std::string heading = std::string(texts::unexpected_failure) + '\n';
    try {
        std::rethrow_exception(thrown);
    } catch (const chooser_failure& e) {
        return {texts::chooser_failed, e.what()};
    } catch (const system::io_failure& e) {
        const std::string line = failure_line(e, file_role::other);
        return {heading + line, line};
    } catch (const std::bad_alloc& e) {
        // Must stand before std::exception, its base, which would otherwise catch it.
        return {heading + texts::out_of_memory, e.what()};
    } catch (const std::exception& e) {
        return {heading + texts::internal_failure, e.what()};
    } catch (...) {
        return {heading + texts::internal_failure, texts::internal_failure};
    }
}

void run_guarded(const std::function<void()>& operation, user_dialogs& dialogs) {
    try {
        operation();
    } catch (...) {
        try {
            const unexpected_failure failed = unexpected(std::current_exception());
            // The diagnostic goes first, so it is out even if showing the error throws.
            dialogs.show_diagnostic(failed.diagnostic);
            dialogs.show_error(failed.told);
        } catch (...) {
            // Nothing is left that could tell it.
        }
    }
}

}  // namespace tarvolo::app
