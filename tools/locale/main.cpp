// mirewick-pot: keeps the catalogue template of the game's texts up to date and checks the
// translations' catalogues against it.

#include <iostream>
#include <string>
#include <vector>

#include "PotTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Mirewick::Locale::PotTool::Run(args, std::cout, std::cerr);
}
