#include <csignal>
#include <ostream>
#include <vector>

#include "tarvolo/cli/command_line.hpp"
#include "tarvolo/system/standard_stream.hpp"

// On Windows the arguments come as UTF-16, so that any path reaches the core
// unchanged.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
    // A reader that has gone is a failed write to report, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    tarvolo::system::standard_stream output(tarvolo::system::standard_stream::channel::output);
    tarvolo::system::standard_stream error(tarvolo::system::standard_stream::channel::error);
    std::ostream out(&output);
    std::ostream err(&error);
    std::vector<tarvolo::argument> args(argv + 1, argv + argc);
    const int status = tarvolo::run_command_line(args, out, err);
    return tarvolo::finish_output(out, output.failure(), err, status);
}
