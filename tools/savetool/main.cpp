// mirewick-save: looks into and edits the game's save folder through the game's own save store.

#include <iostream>
#include <string>
#include <vector>

#include "SaveTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Mirewick::SaveTool::Run(args, std::cout, std::cerr);
}
