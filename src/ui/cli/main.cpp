#include <iostream>
#include <vector>

#include "command_line.hpp"

int main(int argc, char** argv) {
    std::vector<tarvolo::argument> args(argv + 1, argv + argc);
    return tarvolo::run_command_line(args, std::cout, std::cerr);
}
