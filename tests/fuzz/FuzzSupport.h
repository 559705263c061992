#pragma once

// What the fuzz targets share: a private scratch folder, file writing, a quiet log and a way to
// stop on a broken promise of the code under test (libFuzzer keeps the input that did it).

#include <string>
#include <string_view>

namespace Mirewick::Fuzz {

/// Stops the run: an input broke a promise of the code under test.
[[noreturn]] void Fail(std::string_view what);
inline void Require(bool holds, std::string_view what) {
    if (!holds) {
        Fail(what);
    }
}

/// A folder of this process's own under the system temp folder, made on first use and removed at
/// a normal exit.
const std::string& ScratchFolder();

/// Replaces the file's content with `bytes`.
void WriteFile(const std::string& path, std::string_view bytes);
/// The whole content of a file; stops the run when it cannot be read.
std::string ReadFile(const std::string& path);

/// Keeps the game's log off the console: every hostile input is meant to be refused, and every
/// refusal logs, which would bury the fuzzer's own output.
void QuietLog();

/// The source tree this target was built from (the real content files, the art).
std::string SourceDir();

}  // namespace Mirewick::Fuzz
