// The save store's read path over hostile files: reading, decryption and the record parse.
//
// The first byte chooses the file (STR, INT or FLOAT) and what the rest is:
//   bit 2 clear: the plain record text, encrypted here with the store's passphrase, so that the
//                fuzzer works on the JSON parse behind the cipher;
//   bit 2 set:   the file's bytes exactly as they lie on disk (Base64, blocks, padding, UTF-8).
// Promises checked: a file either loads or is refused with a reason, no other file is touched,
// and whatever loads is written and read back unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "FuzzSupport.h"
#include "persistence/StaticCipherText.h"
#include "persistence/StaticJsonPrefs.h"

namespace {

using Mirewick::StaticCipherText;
using Mirewick::StaticJsonPrefs;
using Mirewick::Fuzz::Require;
using FileKind = StaticJsonPrefs::FileKind;
using State = StaticJsonPrefs::FileLoadResult::State;

constexpr std::string_view PASSWORD = "Hq3Lp";

struct Maps {
    std::unordered_map<std::string, std::string> strings;
    std::unordered_map<std::string, std::int32_t> ints;
    std::unordered_map<std::string, float> floats;

    static Maps Current() {
        return {StaticJsonPrefs::Strings(), StaticJsonPrefs::Ints(), StaticJsonPrefs::Floats()};
    }
    bool operator==(const Maps&) const = default;
};

std::array<StaticJsonPrefs::FileLoadResult, 3> LoadFolder() {
    StaticJsonPrefs::Configure(Mirewick::Fuzz::ScratchFolder(), std::string(PASSWORD));
    // Refuse: a damaged file stays where it is and is only reported, as the save tool reads.
    return StaticJsonPrefs::InitializeData(StaticJsonPrefs::DamagedFiles::Refuse);
}

std::string SerializedMap(FileKind kind) {
    switch (kind) {
        case FileKind::String:
            return StaticJsonPrefs::SerializeStrings(StaticJsonPrefs::Strings());
        case FileKind::Int:
            return StaticJsonPrefs::SerializeInts(StaticJsonPrefs::Ints());
        case FileKind::Float:
            return StaticJsonPrefs::SerializeFloats(StaticJsonPrefs::Floats());
    }
    return {};
}

void Setup() {
    Mirewick::Fuzz::QuietLog();
    StaticJsonPrefs::Configure(Mirewick::Fuzz::ScratchFolder(), std::string(PASSWORD));
    for (FileKind kind : {FileKind::String, FileKind::Int, FileKind::Float}) {
        std::remove(StaticJsonPrefs::FilePath(kind).c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const FileKind kind = static_cast<FileKind>((data[0] & 3) % 3);
    const bool raw = (data[0] & 4) != 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string fileText;
    if (raw) {
        fileText = body;
    } else {
        auto encrypted = StaticCipherText::Encrypt(body, PASSWORD);
        if (!encrypted) {
            // Not UTF-8: the store never writes such a text, and the raw form covers the file.
            return 0;
        }
        fileText = std::move(encrypted).Text();
    }
    StaticJsonPrefs::Configure(Mirewick::Fuzz::ScratchFolder(), std::string(PASSWORD));
    const std::string path = StaticJsonPrefs::FilePath(kind);
    Mirewick::Fuzz::WriteFile(path, fileText);

    const auto results = LoadFolder();
    for (const auto& result : results) {
        if (result.kind != kind) {
            Require(result.state == State::Missing, "a file that is not there was not reported missing");
            continue;
        }
        Require(result.state == State::Loaded || result.state == State::Damaged,
                "a file that is there was neither loaded nor refused");
        Require(result.state == State::Loaded || !result.error.empty(), "a refused file has no reason");
        Require(Mirewick::Fuzz::ReadFile(path) == fileText, "reading changed the file");
    }
    if (results[static_cast<int>(kind)].state != State::Loaded) {
        std::remove(path.c_str());
        return 0;
    }

    // What loaded must survive a save and the next start unchanged.
    const Maps loaded = Maps::Current();
    auto written = StaticCipherText::Encrypt(SerializedMap(kind), PASSWORD);
    Require(written.Ok(), "a loaded map cannot be written back");
    Mirewick::Fuzz::WriteFile(path, written.Text());
    const auto again = LoadFolder();
    Require(again[static_cast<int>(kind)].state == State::Loaded, "a map written back does not load");
    Require(Maps::Current() == loaded, "a map written back reads differently");
    std::remove(path.c_str());
    return 0;
}
