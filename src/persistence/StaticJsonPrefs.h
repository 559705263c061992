#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Settings.h"
#include "persistence/CopyOnWriteMap.h"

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
/// `FlushCachedData` instead. Whoever ends the program calls `FinishSaving` first.
///
/// Threads: the maps belong to the main thread. When the second is over, the main thread only
/// freezes the three maps (copy-on-write, see `CopyOnWriteMap`: a few hundred pointer copies) and
/// hands the frozen copies to the `SaveWriter` thread, which serialises, encrypts and writes them
/// (see `SaveFolder`: temporary files, flush, commit marker, renames). A snapshot taken while an
/// older one still waits for the writer replaces it. The writer reports back; the main thread logs
/// its outcome at the next `Tick`.
///
/// A failed write keeps the files on disk as they were, is logged, counted (`FailedSaveCount`,
/// which the save prompt watches) and tried again `SAVING_RETRY_DELAY` later, or sooner with the
/// next request.
///
/// Damaged files: a file that exists but cannot be decrypted or parsed is moved aside as
/// "<name>.damaged-<timestamp>" (never deleted or overwritten), an error naming it is logged and
/// that map starts empty; the other two load as usual. A file that could not even be moved aside
/// is never written over during this run. A value that does not fit its map's type (an integer
/// beyond 32 bits) costs only its own entry: it is dropped with a warning naming the key, and the
/// file as it was is kept aside beside it. But when save files exist and not one of them can be
/// read or decrypted, nothing is moved or written at all: that is what a changed passphrase looks
/// like, and `LoadRefusal` says so, naming the setting; the game does not start.
class StaticJsonPrefs {
public:
    static constexpr int SAVING_CACHE_DATA_DELAY = 1000;
    /// Milliseconds after a failed write before the store tries again by itself.
    static constexpr int SAVING_RETRY_DELAY = 5000;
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
        /// Loaded, but without these entries, one line each naming the key and why.
        std::vector<std::string> droppedEntries;
        /// Where the file as it was is kept when entries were dropped (the game only).
        std::string keptAs;
    };

    /// What to do with a file that exists but cannot be read.
    enum class DamagedFiles {
        /// The game: keep it aside, start that map empty, go on.
        MoveAside,
        /// Tools: leave it untouched and report it in the result only (nothing is logged); the
        /// store then refuses to write that file. Nothing in the folder is changed by the load.
        Refuse,
    };

    StaticJsonPrefs() = delete;

    /// Sets the data folder and the passphrase of the files. Waits for the writes of the previous
    /// folder, then drops the maps and any scheduled write: call it once, before `InitializeData`.
    static void Configure(std::string dataFolder, std::string cipherPassword);
    static const std::string& DataFolder() { return dataFolder; }
    static std::string FilePath(FileKind kind);

    /// Loads the three files into the three maps, STR, INT, FLOAT, in that order. A missing file
    /// is an empty map (a first start). The game's load also finishes a save burst that was
    /// committed but not yet renamed into place and removes temporary files no burst finished.
    static std::array<FileLoadResult, 3> InitializeData(DamagedFiles damaged = DamagedFiles::MoveAside);
    /// Set by `InitializeData` when save files exist but none of them could be read or decrypted:
    /// the message to show (it names the files and the `cipher-password` setting). The maps are
    /// empty, no file was touched and the store will not write until the next `Configure`.
    static const std::optional<std::string>& LoadRefusal() { return loadRefusal; }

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
    /// Advances the scheduled write by one frame of `deltaSeconds`; when the delay is over, hands
    /// a snapshot to the writer thread. Also collects and logs what the writer has finished.
    static void Tick(double deltaSeconds);
    /// Writes all three files now, waits until they are on disk and cancels the scheduled write
    /// (the exit prompt, tools). True when every file was written.
    static bool FlushCachedData();
    /// Before the program ends: writes what a scheduled request or a retry still owes, waits for
    /// the write in flight, and tells whether the last write succeeded (true when there was none).
    static bool FinishSaving();
    /// Waits for the writer to finish everything handed to it and collects the outcomes.
    static void WaitForWrites();

    /// True from a save request until its write ran.
    static bool IsProcessSaving();
    /// True when the last write that ran failed; the files on disk are those of the write before.
    static bool LastSaveFailed() { return lastSaveFailed; }
    /// The system's short reason of the last failure ("No space left on device").
    static const std::string& LastSaveReason() { return lastSaveReason; }
    /// How many writes have failed since `Configure`.
    static int FailedSaveCount() { return failedSaveCount; }

    /// Copies of the maps, for tools and tests.
    static std::unordered_map<std::string, std::string> Strings() { return cachePrefsString.ToMap(); }
    static std::unordered_map<std::string, std::int32_t> Ints() { return cachePrefsInt.ToMap(); }
    static std::unordered_map<std::string, float> Floats() { return cachePrefsFloat.ToMap(); }

    /// The compact JSON text of one map's record, as it goes into the cipher.
    static std::string SerializeStrings(const std::unordered_map<std::string, std::string>& map);
    static std::string SerializeInts(const std::unordered_map<std::string, std::int32_t>& map);
    static std::string SerializeFloats(const std::unordered_map<std::string, float>& map);

private:
    /// Why a file did not load: it cannot be read at all, it does not decrypt with the passphrase,
    /// or it decrypts to something that is not a record.
    enum class LoadProblem { None, Unreadable, Undecryptable, NotARecord };

    template <class T>
    static std::unordered_map<std::string, T> CacheJsonPrefs(const JsonPrefs<T>& record);
    template <class T>
    static std::optional<JsonPrefs<T>> LoadJsonData(const std::string& source, FileLoadResult& result,
                                                    LoadProblem& problem);

    /// Snapshot and hand-over of the delayed write; false when nothing could be handed over.
    static bool SavingFile();
    /// Takes the writer's finished outcomes: logs them and schedules a retry after a failure.
    /// Returns the last outcome's success, or none when nothing had finished.
    static std::optional<bool> CollectWrites();
    /// Drops finished snapshots so that the maps can change in place again.
    static void ReleaseSnapshots() { CollectWrites(); }

    // Declaration order follows the store's own description of its state.
    static inline CopyOnWriteMap<std::string> cachePrefsString;
    static inline CopyOnWriteMap<std::int32_t> cachePrefsInt;
    static inline CopyOnWriteMap<float> cachePrefsFloat;
    /// A request is waiting out its second (the write in flight is the writer's to know).
    static inline bool isProcessSaving = false;

    static inline std::string dataFolder;
    static inline std::string cipherPassword = Engine::Settings().cipherPassword;
    /// Seconds the scheduled write has waited so far.
    static inline double waitedSeconds = 0.0;
    /// The request came during this frame: its wait counts from the next frame.
    static inline bool waitStartsNextFrame = false;
    /// A failed write waits to be tried again, and how long it has waited.
    static inline bool retryPending = false;
    static inline double retryWaitedSeconds = 0.0;
    static inline bool lastSaveFailed = false;
    static inline std::string lastSaveReason;
    static inline int failedSaveCount = 0;
    static inline int consecutiveFailures = 0;
    /// Files that must not be written over (damaged and still in place).
    static inline std::array<bool, 3> writeBlocked{};
    static inline std::optional<std::string> loadRefusal;
};

}  // namespace Mirewick
