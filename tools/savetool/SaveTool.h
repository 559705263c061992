#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Mirewick::SaveTool {

/// Exit codes of `mirewick-save`.
enum ExitCode : int {
    EXIT_OK = 0,
    /// The save could not be read or written, or the key is not there.
    EXIT_SAVE_ERROR = 1,
    /// The command line is wrong.
    EXIT_USAGE = 2,
};

/// Runs one command of the save tool (`args` without the program name), printing results to
/// `out` and problems to `err`. The password defaults to the game's own setting (config file, then
/// MIREWICK_CIPHER_PASSWORD); `--password` overrides it.
///
///   dump DIR                                  the three maps as one JSON object
///   set DIR --string|--int|--float KEY VALUE  change one value
///   delete DIR KEY                            remove a key from every map
///
/// Every command first reads all three files and stops, changing nothing, when one is missing or
/// cannot be decrypted or parsed, or is not a regular file (a pipe in its place is never waited
/// on). A save the game committed but had not yet renamed into place is read as committed. A
/// number that does not fit its map is left out with a warning naming its key; before `set` or
/// `delete` writes that file, it is kept aside as it was ("<name>.damaged-<timestamp>"). Changes
/// are written through the save store's own write path.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string Usage();

}  // namespace Mirewick::SaveTool
