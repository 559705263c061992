/*
 * Gives the fuzz targets their scratch files and their way to stop. Making the folder, reading and
 * writing report trouble through Require, which ends the process in Fail, so callers have no
 * result to check.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Log.h"

namespace Mirewick::Fuzz {

void Fail(std::string_view what) {
    // The view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "fuzz target: %.*s\n", int(what.size()), what.data());
    std::fflush(stderr);
    // Aborting skips static destructors, so a failed run leaves its scratch folder behind.
    std::abort();
}

namespace {

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirewick-fuzz-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable string.
        Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
        path = pattern;
    }
    ~Scratch() {
        // With an error code the removal does not throw on a file system error, which would end
        // the process from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string path;
};

}  // namespace

const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    Require(bool(out.flush()), "cannot write a scratch file");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Require(bool(in), "cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void QuietLog() {
    // One above the highest level: no message reaches standard error.
    Engine::Log::SetConsoleLevel(
        static_cast<Engine::LogLevel>(static_cast<int>(Engine::LogLevel::Error) + 1));
}

std::string SourceDir() {
    return MIREWICK_SOURCE_DIR;
}

}  // namespace Mirewick::Fuzz
