#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Settings.h"

namespace Mirewick {

/// The one store of the player's progress: three in-memory maps from string keys to strings,
/// 32-bit integers and 32-bit floats, mirrored by three encrypted files ("STR.json", "INT.json",
/// "FLOAT.json") in the data folder. Reads and writes touch memory only; a save request schedules
/// one write of all three files a second later, and every request made in that second joins it.
///
/// The store knows nothing about what its keys mean: every feature owns its key names and asks
/// for a save after its changes.
///
/// Lifecycle: `Configure` (folder and passphrase, from the settings) then `InitializeData` at the
/// very start of the scene; from then on the maps exist. The delayed write is driven by the frame
/// loop: `Tick` must be called once per frame on the main thread with the frame's duration. The
/// scene does that through a `JsonPrefsSaveDriver` component; tools that have no frame loop call
/// `FlushCachedData` instead. There is no sleep, and the maps are only ever touched on the calling
/// thread: inside a write, each file's text is encrypted on a short-lived worker thread once it is
/// serialised, all joined before any file is written, and the replaced files are released on
/// another (see `SaveFolder`).
///
/// Damaged files: a file that exists but cannot be decrypted or parsed is moved aside as
/// "<name>.damaged-<timestamp>" (never deleted or overwritten), an error naming it is logged and
/// that map starts empty; the other two load as usual. A file that could not even be moved aside
/// is never written over during this run.
class StaticJsonPrefs {
public:
    static constexpr int SAVING_CACHE_DATA_DELAY = 1000;
    static constexpr std::string_view FILE_STR_NAME = "/STR.json";
    static constexpr std::string_view FILE_INT_NAME = "/INT.json";
    static constexpr std::string_view FILE_FLOAT_NAME = "/FLOAT.json";
    static inline const std::string DEFAULT_STRING_DATA_VALUE;
    static constexpr std::int32_t DEFAULT_INT_DATA_VALUE = 0;
    static constexpr float DEFAULT_FLOAT_DATA_VALUE = 0.0f;

    /// The file record: keys and values of one map, index by index.
    template <class T>
    struct JsonPrefs {
        std::vector<std::string> DataKeys;
        std::vector<T> DataValues;
    };

    /// The three files, in the order they are loaded and written.
    enum class FileKind { String = 0, Int = 1, Float = 2 };

    /// What `InitializeData` found in one file.
    struct FileLoadResult {
        enum class State {
            Loaded,
            Missing,
            /// Damaged and moved aside (`movedTo`); the map starts empty.
            MovedAside,
            /// Damaged and left where it is (refused load, or it could not be moved).
            Damaged,
        };
        FileKind kind = FileKind::String;
        std::string path;
        State state = State::Missing;
        std::string error;
        std::string movedTo;
    };

    /// What to do with a file that exists but cannot be read.
    enum class DamagedFiles {
        /// The game: keep it aside, start that map empty, go on.
        MoveAside,
        /// Tools: leave it untouched and report it in the result only (nothing is logged); the
        /// store then refuses to write that file.
        Refuse,
    };

    StaticJsonPrefs() = delete;

    /// Sets the data folder and the passphrase of the files. Drops the maps and any scheduled
    /// write: call it once, before `InitializeData`.
    static void Configure(std::string dataFolder, std::string cipherPassword);
    static const std::string& DataFolder() { return dataFolder; }
    static std::string FilePath(FileKind kind);

    /// Loads the three files into the three maps, STR, INT, FLOAT, in that order. A missing file
    /// is an empty map (a first start).
    static std::array<FileLoadResult, 3> InitializeData(DamagedFiles damaged = DamagedFiles::MoveAside);

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, std::int32_t value);
    /// Non-finite values cannot be written to the file and are refused (logged, map unchanged).
    static void SetFloat(const std::string& key, float value);

    static std::string GetString(const std::string& key,
                                 const std::string& defaultValue = DEFAULT_STRING_DATA_VALUE);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = DEFAULT_INT_DATA_VALUE);
    static float GetFloat(const std::string& key, float defaultValue = DEFAULT_FLOAT_DATA_VALUE);

    /// True when any of the three maps holds the key.
    static bool HasKey(const std::string& key);
    /// Removes the key from every map that holds it.
    static void DeleteKey(const std::string& key);

    /// Requests a write of all three files one second from now; does nothing while one is
    /// already scheduled, which then carries this change too.
    static void SaveCachedData();
    /// Advances the scheduled write by one frame of `deltaSeconds`; writes when the delay is over.
    static void Tick(double deltaSeconds);
    /// Writes all three files now and cancels the scheduled write (the exit prompt, tools).
    /// True when every file was written.
    static bool FlushCachedData();

    /// True from a save request until its write ran.
    static bool IsProcessSaving() { return isProcessSaving; }

    /// Read-only views for tools and tests.
    static const std::unordered_map<std::string, std::string>& Strings() { return cachePrefsString; }
    static const std::unordered_map<std::string, std::int32_t>& Ints() { return cachePrefsInt; }
    static const std::unordered_map<std::string, float>& Floats() { return cachePrefsFloat; }

    /// The compact JSON text of one map's record, as it goes into the cipher.
    static std::string SerializeStrings(const std::unordered_map<std::string, std::string>& map);
    static std::string SerializeInts(const std::unordered_map<std::string, std::int32_t>& map);
    static std::string SerializeFloats(const std::unordered_map<std::string, float>& map);

private:
    template <class T>
    static std::unordered_map<std::string, T> CacheJsonPrefs(const JsonPrefs<T>& record);
    template <class T>
    static std::optional<JsonPrefs<T>> LoadJsonData(FileKind kind, DamagedFiles damaged,
                                                    FileLoadResult& result);

    /// The delayed write itself: snapshot, serialise, encrypt and replace all three files.
    static bool SavingFile();
    static bool WriteFiles();

    // Declaration order follows the store's own description of its state.
    static inline std::unordered_map<std::string, std::string> cachePrefsString;
    static inline std::unordered_map<std::string, std::int32_t> cachePrefsInt;
    static inline std::unordered_map<std::string, float> cachePrefsFloat;
    static inline bool isProcessSaving = false;

    static inline std::string dataFolder;
    static inline std::string cipherPassword = Engine::Settings().cipherPassword;
    /// Seconds the scheduled write has waited so far.
    static inline double waitedSeconds = 0.0;
    /// The request came during this frame: its wait counts from the next frame.
    static inline bool waitStartsNextFrame = false;
    /// Files that must not be written over (damaged and still in place).
    static inline std::array<bool, 3> writeBlocked{};
};

}  // namespace Mirewick
