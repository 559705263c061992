#include <cstdio>
#include <string>
#include <vector>

#include "engine/Settings.h"

int main(int argc, char** argv) {
    Engine::Settings settings;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto err = Engine::Settings::Load(settings, args)) {
        std::fprintf(stderr, "%s\n%s", err->c_str(), Engine::Settings::Usage().c_str());
        return 2;
    }
    return 0;
}
