/*
 * Builds save folders by hand in a TempFolder, runs SaveFolder on them and compares the names and
 * bytes left behind. The commit tests share one protocol: new bytes lie in temporaries, a
 * SAVE.commit marker pairs them with their targets, and what ReadCommit makes of that marker is
 * handed on to SourceOf, FinishCommit or RemoveStaleTemporaries. ReplaceAll and FinishCommit give
 * back a failure, so a false result means that the call worked.
 */
#include "persistence/SaveFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using State = SaveFolder::ReadResult::State;
using CommitState = SaveFolder::Commit::State;

// The order matters to LeaveCommittedBurst, which treats the first `renamed` names as already in
// place: with 1, that is STR.json alone.
const std::vector<std::string> TARGETS = {"STR.json", "INT.json", "FLOAT.json"};

/// Runs `read` on another thread and fails (instead of hanging) when it does not return soon;
/// a reader stuck on `fifo` is then released by opening its other end.
SaveFolder::ReadResult ReadWithin(const std::string& path, const std::string& fifo = "") {
    // launch::async forces a real thread. Under the default policy the call may be deferred, and
    // wait_for would then return at once without ever being ready.
    auto reading = std::async(std::launch::async, [path] { return SaveFolder::Read(path); });
    if (reading.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path << " blocked";
        if (!fifo.empty()) {
            // With O_NONBLOCK this open fails at once when no reader is on the pipe. When one is
            // stuck in its own open, this succeeds, and the close then gives the reader end of
            // file.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    return reading.get();
}

TEST(SaveFolderRead, ReadsOnlyRegularFilesAndNeverWaitsOnOthers) {
    TempFolder folder;
    WriteBytes(folder.File("real"), "content");
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder"));
    std::filesystem::create_symlink(folder.File("real"), folder.File("link"));
    std::filesystem::create_symlink(folder.File("pipe"), folder.File("link-to-pipe"));

    const auto real = ReadWithin(folder.File("real"));
    EXPECT_EQ(real.state, State::Read);
    EXPECT_EQ(real.text, "content");
    const auto link = ReadWithin(folder.File("link"));
    EXPECT_EQ(link.state, State::Read) << "a link to a save file reads as the file";
    EXPECT_EQ(link.text, "content");

    const struct {
        const char* name;
        const char* says;
    } refused[] = {{"pipe", "named pipe"}, {"link-to-pipe", "named pipe"}, {"folder", "folder"}};
    for (const auto& c : refused) {
        const auto result = ReadWithin(folder.File(c.name), folder.File("pipe"));
        EXPECT_EQ(result.state, State::Failed) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
    }
}

// A link whose target is gone still occupies the name, so it must not pass for Missing, the state
// of a name with no entry at all, such as INT.json below.
TEST(SaveFolderRead, ADanglingLinkIsAFailureNotAMissingFile) {
    TempFolder folder;
    std::filesystem::create_symlink(folder.File("elsewhere/STR.json"), folder.File("STR.json"));
    const auto result = SaveFolder::Read(folder.File("STR.json"));
    EXPECT_EQ(result.state, State::Failed);
    EXPECT_NE(result.error.find("symbolic link"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("elsewhere/STR.json"), std::string::npos) << result.error;
    EXPECT_EQ(SaveFolder::Read(folder.File("INT.json")).state, State::Missing);
}

TEST(SaveFolderReplace, ReplacesTheFilesTogetherAndLeavesOnlyThem) {
    TempFolder folder;
    WriteBytes(folder.File("STR.json"), "old");
    const auto failure = SaveFolder::ReplaceAll({{folder.File("STR.json"), "new s"},
                                                 {folder.File("INT.json"), "new i"},
                                                 {folder.File("FLOAT.json"), "new f"}});
    ASSERT_FALSE(failure) << failure->message;
    // Names() is sorted, hence the alphabetical order. An exact match also rules out a temporary
    // or marker left behind.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
    EXPECT_EQ(ReadBytes(folder.File("STR.json")), "new s");
    EXPECT_EQ(ReadBytes(folder.File("FLOAT.json")), "new f");
}

TEST(SaveFolderReplace, AFolderInTheWayFailsBeforeAnythingIsReplaced) {
    TempFolder folder;
    WriteBytes(folder.File("STR.json"), "old s");
    std::filesystem::create_directory(folder.File("INT.json"));
    // STR.json comes first in the list, so replacing file by file would already have changed it by
    // the time INT.json fails.
    const auto failure =
        SaveFolder::ReplaceAll({{folder.File("STR.json"), "new s"}, {folder.File("INT.json"), "new i"}});
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("INT.json"), std::string::npos);
    EXPECT_EQ(failure->reason, "Is a directory");
    EXPECT_EQ(ReadBytes(folder.File("STR.json")), "old s");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"INT.json", "STR.json"}));
}

/// A burst killed after its marker was written: `renamed` of the three are already in place.
void LeaveCommittedBurst(const TempFolder& folder, std::size_t renamed) {
    // The marker is a header, one "temporary target" line per file, then "end". With `renamed` at
    // 1, STR.json holds "new STR.json", while INT.json still holds "old INT.json" and its new
    // bytes wait in INT.json.tmp-Ab12Cd.
    std::string marker = "mirewick-save-commit 1\n";
    for (std::size_t i = 0; i < TARGETS.size(); ++i) {
        const std::string temporary = TARGETS[i] + ".tmp-Ab12Cd";
        WriteBytes(folder.File(i < renamed ? TARGETS[i] : temporary), "new " + TARGETS[i]);
        if (i >= renamed) {
            WriteBytes(folder.File(TARGETS[i]), "old " + TARGETS[i]);
        }
        marker += temporary + " " + TARGETS[i] + "\n";
    }
    WriteBytes(folder.File("SAVE.commit"), marker + "end\n");
}

TEST(SaveFolderCommit, AnInterruptedCommitIsReadThroughAndFinished) {
    // The bound is inclusive: 0 to 3 renames, where 3 leaves only the marker to clear away.
    for (std::size_t renamed = 0; renamed <= TARGETS.size(); ++renamed) {
        TempFolder folder;
        LeaveCommittedBurst(folder, renamed);
        const SaveFolder::Commit commit = SaveFolder::ReadCommit(folder.Path(), TARGETS);
        ASSERT_EQ(commit.state, CommitState::Pending) << commit.error;
        for (const std::string& target : TARGETS) {
            // SourceOf has to choose per target: the temporary while it waits, the target itself
            // once the rename is done. A reader thus sees the whole new burst even before
            // FinishCommit runs.
            EXPECT_EQ(ReadBytes(SaveFolder::SourceOf(commit, folder.File(target))), "new " + target)
                << renamed << " renamed, " << target;
        }
        ASSERT_FALSE(SaveFolder::FinishCommit(folder.Path(), commit));
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
        for (const std::string& target : TARGETS) {
            EXPECT_EQ(ReadBytes(folder.File(target)), "new " + target);
        }
    }
}

TEST(SaveFolderCommit, AMarkerThatIsNotOursIsNeverActedOn) {
    // The rules broken here: a header and an end are required, targets come from the list, a
    // source is a temporary of its target, its suffix has no slash, no target appears twice, and
    // nothing follows the end.
    const std::pair<const char*, std::string> markers[] = {
        {"NoHeader", "STR.json.tmp-Ab12Cd STR.json\nend\n"},
        {"NoEnd", "mirewick-save-commit 1\nSTR.json.tmp-Ab12Cd STR.json\n"},
        {"OtherTarget", "mirewick-save-commit 1\nSTR.json.tmp-Ab12Cd ../../etc/passwd\nend\n"},
        {"OtherSource", "mirewick-save-commit 1\n/etc/hostname STR.json\nend\n"},
        {"WrongSuffix", "mirewick-save-commit 1\nSTR.json.tmp-Ab/2Cd STR.json\nend\n"},
        {"Twice",
         "mirewick-save-commit 1\nSTR.json.tmp-Ab12Cd STR.json\nSTR.json.tmp-Zz12Cd STR.json\nend\n"},
        {"Trailing", "mirewick-save-commit 1\nend\nmore\n"},
    };
    for (const auto& [name, text] : markers) {
        TempFolder folder;
        // Old and new bytes both exist, so acting on a bad marker would show as "new" in STR.json.
        WriteBytes(folder.File("STR.json"), "old");
        WriteBytes(folder.File("STR.json.tmp-Ab12Cd"), "new");
        WriteBytes(folder.File("SAVE.commit"), text);
        const SaveFolder::Commit commit = SaveFolder::ReadCommit(folder.Path(), TARGETS);
        EXPECT_EQ(commit.state, CommitState::Invalid) << name;
        EXPECT_FALSE(commit.error.empty()) << name;
        EXPECT_EQ(SaveFolder::SourceOf(commit, folder.File("STR.json")), folder.File("STR.json")) << name;
        // An invalid commit gives no failure here; the call just leaves the target alone.
        EXPECT_FALSE(SaveFolder::FinishCommit(folder.Path(), commit)) << name;
        EXPECT_EQ(ReadBytes(folder.File("STR.json")), "old") << name;
    }
}

TEST(SaveFolderTemporaries, OnlyTheStoresOwnLeftoversAreRemoved) {
    TempFolder folder;
    // Sorted, since the result is compared in this order. Each name is a target or SAVE.commit,
    // then .tmp- and six letters or digits.
    const std::vector<std::string> leftovers = {"FLOAT.json.tmp-q1W2e3", "INT.json.tmp-000000",
                                                "SAVE.commit.tmp-zzzzzz", "STR.json.tmp-Ab12Cd"};
    for (const auto& name : leftovers) {
        WriteBytes(folder.File(name), "half a save");
    }
    // Near misses: five and seven characters after .tmp- instead of six, a name that is not a
    // target, and a copy put aside.
    const std::vector<std::string> kept = {"INT.json", "INT.json.tmp-short", "INT.json.tmp-1234567",
                                           "notes.tmp-abcdef", "INT.json.damaged-20260101-000000"};
    for (const auto& name : kept) {
        WriteBytes(folder.File(name), "keep");
    }
    // Both names fit the six-character pattern, so only their kind, a folder and a link, can spare
    // them.
    std::filesystem::create_directory(folder.File("STR.json.tmp-Folder"));
    std::filesystem::create_symlink(folder.File("INT.json"), folder.File("STR.json.tmp-Linked"));

    std::vector<std::string> errors;
    const auto removed = SaveFolder::RemoveStaleTemporaries(folder.Path(), TARGETS, {}, errors);
    EXPECT_EQ(removed, leftovers);
    EXPECT_TRUE(errors.empty());
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("STR.json.tmp-Folder")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("STR.json.tmp-Linked")));
}

TEST(SaveFolderTemporaries, TemporariesOfAPendingCommitStay) {
    TempFolder folder;
    // With one rename done, the INT and FLOAT temporaries hold the only copy of their new bytes,
    // and removing them would lose the burst. Stale1 fits the pattern but is not in the marker, so
    // it goes.
    LeaveCommittedBurst(folder, 1);
    WriteBytes(folder.File("STR.json.tmp-Stale1"), "older leftover");
    const SaveFolder::Commit commit = SaveFolder::ReadCommit(folder.Path(), TARGETS);
    std::vector<std::string> errors;
    const auto removed = SaveFolder::RemoveStaleTemporaries(folder.Path(), TARGETS, commit, errors);
    EXPECT_EQ(removed, std::vector<std::string>{"STR.json.tmp-Stale1"});
    EXPECT_TRUE(std::filesystem::exists(folder.File("INT.json.tmp-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("FLOAT.json.tmp-Ab12Cd")));
}

TEST(SaveFolderAside, ACopyAsideKeepsTheBytesWhenTheFileIsReplaced) {
    TempFolder folder;
    WriteBytes(folder.File("INT.json"), "as it was");
    std::string error;
    const auto copy = SaveFolder::CopyAside(folder.File("INT.json"), error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->rfind(folder.File("INT.json.damaged-"), 0), 0u) << *copy;
    ASSERT_FALSE(SaveFolder::ReplaceAll({{folder.File("INT.json"), "replaced"}}));
    EXPECT_EQ(ReadBytes(*copy), "as it was");
    EXPECT_EQ(ReadBytes(folder.File("INT.json")), "replaced");

    // The two copies are probably made within the same second, so a time stamp alone may not keep
    // their names apart.
    const auto second = SaveFolder::CopyAside(folder.File("INT.json"), error);
    ASSERT_TRUE(second) << error;
    EXPECT_NE(*second, *copy) << "an earlier copy is never replaced";
}

TEST(SaveFolderAside, ThingsThatAreNotFilesAreMovedAsideToo) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("STR.json").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.File("gone"), folder.File("INT.json"));
    for (const char* name : {"STR.json", "INT.json"}) {
        std::string error;
        const auto moved = SaveFolder::MoveAside(folder.File(name), error);
        ASSERT_TRUE(moved) << name << ": " << error;
        // symlink_status looks at the entry itself. A plain exists() follows the dangling link and
        // says false whether or not it was moved.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder.File(name))));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(*moved)));
    }
}

}  // namespace
}  // namespace Mirewick
