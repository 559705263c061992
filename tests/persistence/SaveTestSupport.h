#pragma once

// Small fixtures shared by the save tests: a fresh save folder per test and raw access to the
// files in it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/StaticInterface.h"
#include "persistence/StaticCipherText.h"
#include "persistence/StaticJsonPrefs.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick::SaveTestSupport {

inline constexpr const char* PASSWORD = "Hq3Lp";

/// A new empty folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirewick-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

    /// Names of everything in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string _path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Every entry of the folder, name to bytes; pipes, links and folders by name only (never opened).
inline std::map<std::string, std::string> FolderContents(const TempFolder& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& name : folder.Names()) {
        const auto status = std::filesystem::symlink_status(folder.File(name));
        contents[name] =
            std::filesystem::is_regular_file(status) ? ReadBytes(folder.File(name)) : "<not a file>";
    }
    return contents;
}

/// The decrypted JSON text of a save file (empty when it cannot be decrypted).
inline std::string DecryptFile(const std::string& path, const std::string& password = PASSWORD) {
    auto plain = StaticCipherText::Decrypt(ReadBytes(path), password);
    return plain ? plain.Text() : std::string();
}

inline std::string EncryptText(const std::string& text, const std::string& password = PASSWORD) {
    return StaticCipherText::Encrypt(text, password).Text();
}

inline ino_t Inode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

/// The folder cannot be written while it lives: no new names in it, none removed. Owner
/// permissions stop anyone but root; for root the folder is made immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& path) : _path(path) {
        ::chmod(_path.c_str(), 0500);
        if (CanWrite()) {
            SetImmutable(true);
        }
        _works = !CanWrite();
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Works() const { return _works; }
    void Release() {
        if (_immutable) {
            SetImmutable(false);
        }
        ::chmod(_path.c_str(), 0700);
    }

private:
    bool CanWrite() const {
        const std::string probe = _path + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    void SetImmutable(bool on) {
        const int fd = ::open(_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return;
        }
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) {
                _immutable = on;
            }
        }
        ::close(fd);
    }

    std::string _path;
    bool _immutable = false;
    bool _works = false;
};

/// Points the store at a fresh folder for every test and resets it afterwards.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { StaticJsonPrefs::Configure("", PASSWORD); }

    /// What the next start of the game sees: the store reloads from the folder.
    std::array<StaticJsonPrefs::FileLoadResult, 3> Restart(
        StaticJsonPrefs::DamagedFiles damaged = StaticJsonPrefs::DamagedFiles::MoveAside) {
        StaticJsonPrefs::Configure(folder.Path(), PASSWORD);
        return StaticJsonPrefs::InitializeData(damaged);
    }

    TempFolder folder;
};

/// A clock standing still at a chosen time, registered as the game clock while it lives.
class FixedClock : public IRuntimeTimerController {
public:
    explicit FixedClock(Engine::DateTime now) : _now(now) { StaticInterface::RuntimeTimerController = this; }
    ~FixedClock() override { StaticInterface::RuntimeTimerController = nullptr; }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void Set(Engine::DateTime now) { _now = now; }

    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return _now; }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return _now; }

private:
    Engine::DateTime _now;
};

}  // namespace Mirewick::SaveTestSupport
