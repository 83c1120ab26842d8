#include <iostream>
#include <vector>

#include "tarvolo/cli/command_line.hpp"

// On Windows the arguments come as UTF-16, so that any path reaches the core
// unchanged.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    std::vector<tarvolo::argument> args(argv + 1, argv + argc);
    return tarvolo::run_command_line(args, std::cout, std::cerr);
}
