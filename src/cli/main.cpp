// vorn-cli: the engine without a display, for scripts, tests and benchmarks.
#include <iostream>
#include <string>
#include <vector>

#include "CliCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vorn::RunCli(args, std::cout, std::cerr);
}
