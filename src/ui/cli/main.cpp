#include <csignal>
#include <ostream>
#include <vector>

#include "tarvolo/cli/command_line.hpp"
#include "tarvolo/cli/own_console.hpp"
#include "tarvolo/system/standard_stream.hpp"

// On Windows the arguments come as UTF-16, so that any path reaches the core
// unchanged.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
    // A reader that has gone ends the tool quietly, as it ends the system's
    // own tools: the default action of SIGPIPE.
    std::signal(SIGPIPE, SIG_DFL);
#endif
    tarvolo::system::standard_stream output(tarvolo::system::standard_stream::channel::output);
    tarvolo::system::standard_stream error(tarvolo::system::standard_stream::channel::error);
    std::ostream out(&output);
    std::ostream err(&error);
    std::vector<tarvolo::ui::argument> args(argv + 1, argv + argc);
    // Started by a double-click, in a console of its own that closes with
    // it: the help, and a key before the console goes.
    const bool own_console = tarvolo::ui::console_is_its_own();
    if (own_console && args.empty()) {
        args.push_back(std::filesystem::path("--help").native());
    }
    const int status = tarvolo::ui::run_command_line(args, out, err);
    const int ended = tarvolo::ui::finish_output(out, output.failure(), err, status);
    if (own_console) {
        err.flush();
        tarvolo::ui::wait_for_a_key(out);
    }
    return ended;
}
