#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// Everything a player, a tester or a packager may set without rebuilding.
///
/// Values come, each overriding the one before, from the defaults below, the config file
/// (`mirewick.conf` in the config folder, or `--config FILE`; lines of `key = value`, `#` starts
/// a comment), the environment (`MIREWICK_<KEY>` with the key upper-cased and dashes as
/// underscores, e.g. MIREWICK_TIME_URL) and the command line (`--key value` or `--flag`).
struct Settings {
    /// Base address of the server-time service (scheme, host, optional port); the game appends
    /// the request path. HTTPS is required except towards loopback addresses.
    std::string timeUrl = "https://brindlepot.com";
    /// Passphrase of the save files. Changing it makes existing saves unreadable.
    std::string cipherPassword = "Hq3Lp";
    /// Persistent data folder; empty means the platform default (see `AppFolders`).
    std::string dataDir;
    /// Authored data and art; empty means next to the executable or in the source tree.
    std::string contentDir;
    std::string assetsDir;
    int windowWidth = 540;
    int windowHeight = 960;

    /// Worker threads for work off the main thread; negative ("auto") sizes the pool to the
    /// machine (`WorkerPool::DefaultThreadCount`), 0 runs that work on the main thread.
    int workerThreads = -1;

    /// The small preferences file kept beside the save (lifetime counters); empty means
    /// `preferences.json` in the config folder.
    std::string prefsFile;

    /// Where the game's analytics events go: nowhere, one JSON line each into
    /// `analytics.jsonl` in the data folder, or an HTTP POST each to `analyticsUrl`.
    enum class Analytics { Off, File, Http };
    Analytics analytics = Analytics::Off;
    /// The collector events are posted to (HTTPS, or HTTP to a loopback address).
    std::string analyticsUrl;

    /// Language of the texts ("de", "pt_BR", "en", or "pseudo" for the made-up one that checks
    /// the layout); empty means the environment's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    std::string language;

    bool headless = false;
    /// Game seconds to run before quitting; negative runs until the player quits.
    double seconds = -1.0;
    /// Pace headless frames to the wall clock instead of running as fast as possible.
    bool realtime = false;
    std::string script;
    std::string screenshot;
    bool checkContent = false;
    bool verbose = false;
    /// Marks every tutorial as done in a new game (for tests of later play).
    bool skipTutorial = false;

    /// The rewarded-ad service's game identifiers per platform: seven decimal digits, or empty
    /// for no ads there.
    std::string adsGameIdAndroid = "4471203";
    std::string adsGameIdIos = "4471202";
    /// The service's placement IDs of the rewarded ad per platform.
    std::string adsPlacementAndroid = "Rewarded_Android";
    std::string adsPlacementIos = "Rewarded_iOS";
    /// Initialises the ad service in test mode (its ads say so).
    bool adsTestMode = false;
    /// How the desktop's own ad service answers, to try every path of the game's ad prompt:
    /// "normal" (the player watches or closes the clip), "skip" (every show ends skipped),
    /// "fail-init", "fail-load" or "fail-show".
    std::string adsService = "normal";

    /// Reads the config file, the environment and `args` (without the program name) over the
    /// defaults. Returns an error text for an unknown option or a bad value.
    static std::optional<std::string> Load(Settings& out, const std::vector<std::string>& args);

    /// Applies one `key`/`value` pair (keys as on the command line, without dashes).
    std::optional<std::string> Set(const std::string& key, const std::string& value);

    /// Every option's key as on the command line (without dashes), in the order of `Usage`.
    static std::vector<std::string> OptionNames();

    /// The command-line help text.
    static std::string Usage();
};

}  // namespace Engine
