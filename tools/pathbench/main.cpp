// mirewick_pathbench: the game's grid search on maps and scenarios in the Moving AI format.

#include <iostream>
#include <string>
#include <vector>

#include "PathBenchDriver.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return PathBench::PathBenchDriver::Run(args, std::cout, std::cerr);
}
