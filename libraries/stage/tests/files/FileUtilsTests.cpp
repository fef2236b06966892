/*
 * Exercises the file layer behind files(): how a relative name becomes a full path, what happens
 * to the bytes on a read, and how a write replaces a file. Each test plants files on disk with
 * resource() or makeFile(), or writes through the layer, then compares what the layer returns with
 * what is on disk. The layer is one shared object, so the search settings a test makes stay in
 * force until the next SetUp resets them. A test that expects a log line creates its LogCapture
 * before the call that logs.
 */
#include "FilesFixture.h"
#include "stage/base/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

using stagetest::FilesTest;
namespace fs = std::filesystem;

// The search path is the outer loop and the resolution folder the inner one; within one search
// path the bare folder is tried last, even though the resolution order does not list it.
TEST_F(FilesTest, SearchPathsThenResolutionFoldersInOrder) {
    resource("Resources-main/iphonehd/pack-0.plist", "hd");
    resource("Resources-main/pack-0.plist", "plain");
    resource("Resources-gen/pack-0.plist", "gen");
    resource("Resources-main/resources-iphonehd/only-here.png", "fallback folder");
    files().addSearchPath("Resources-main");
    files().addSearchPath("Resources-gen");
    EXPECT_EQ(files().getStringFromFile("pack-0.plist"), "plain");

    // The name was already looked up above as "plain", so the next check also shows that changing
    // the order discards remembered paths.
    files().setResolutionOrder({"iphonehd", "resources-iphonehd"});
    EXPECT_EQ(files().getStringFromFile("pack-0.plist"), "hd");
    EXPECT_EQ(files().getStringFromFile("only-here.png"), "fallback folder");
    EXPECT_EQ(files().fullPathForFilename("pack-0.plist"),
              root + "resources/Resources-main/iphonehd/pack-0.plist");

    // Resources-gen has no iphonehd folder, yet its bare copy now beats
    // Resources-main/iphonehd/pack-0.plist: a better resolution match in a later search path does
    // not win.
    files().addSearchPath("Resources-gen", true); // now first
    EXPECT_EQ(files().getStringFromFile("pack-0.plist"), "gen");
    EXPECT_EQ(files().fullPathForFilename("pack-1.plist"), "");
    EXPECT_FALSE(files().isFileExist("pack-1.plist"));
    // An empty name must not resolve to the resource root, although that folder exists.
    EXPECT_EQ(files().fullPathForFilename(""), "");
}

// The list starts with an entry for the resource root, and addSearchPath places folders after it
// or, with true, before it.
TEST_F(FilesTest, AddingSearchPathsKeepsTheResourceRoot) {
    resource("splash.png", "at the root");
    resource("Resources-main/card.png", "in main");
    resource("Resources-main/splash.png", "shadowed");
    files().addSearchPath("Resources-main");
    // Both the root and Resources-main hold splash.png; the root comes first because the folder
    // was appended.
    EXPECT_EQ(files().getStringFromFile("splash.png"), "at the root");
    EXPECT_EQ(files().getStringFromFile("card.png"), "in main");
    files().addSearchPath("Resources-gen", true);
    // The empty entry stands for the resource root.
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{"Resources-gen", "", "Resources-main"}));

    // Added in front of the root, a folder shadows it; an explicit list is taken as it is.
    files().setSearchPaths({});
    files().addSearchPath("Resources-main", true);
    EXPECT_EQ(files().getStringFromFile("splash.png"), "shadowed");
    // A list that is not empty drops the root entry, and appending to it later does not bring the
    // root back.
    files().setSearchPaths({"Resources-main"});
    files().addSearchPath("Resources-gen");
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{"Resources-main", "Resources-gen"}));
}

// A found path is answered from memory without looking at the disk, so code that removes files
// behind the layer has to purge the cache before it looks them up again.
TEST_F(FilesTest, FoundPathsAreCachedUntilTheSearchChanges) {
    resource("a.txt", "first");
    const std::string found = files().fullPathForFilename("a.txt");
    // The question is asked with the full path that was found, not with the name that was looked
    // up.
    EXPECT_TRUE(files().isCachedFullPath(found));
    fs::remove(found);
    EXPECT_EQ(files().fullPathForFilename("a.txt"), found); // from the cache
    files().purgeCachedEntries();
    EXPECT_EQ(files().fullPathForFilename("a.txt"), "");
    EXPECT_FALSE(files().isCachedFullPath(found));
}

TEST_F(FilesTest, AbsolutePathsAreUsedAsTheyStand) {
    resource("x/y.txt", "absolute");
    EXPECT_EQ(files().getStringFromFile(root + "resources/x/y.txt"), "absolute");
    EXPECT_TRUE(files().isFileExist(root + "resources/x/y.txt"));
    EXPECT_FALSE(files().isFileExist(root + "resources/x/z.txt"));
    // A missing file reads as empty data, so the result alone does not say whether the file
    // exists; isFileExist does.
    EXPECT_TRUE(files().getDataFromFile(root + "missing").empty());
}

// The transform applies to search folders, resolution folders and relative file names, but not to
// the root entry or to full paths.
TEST_F(FilesTest, TheNameTransformScramblesRelativeNamesAndFoldersOnly) {
    const auto scramble = [](const std::string& name) {
        return "S" + name;
    };
    // The path on disk is built from three transformed parts: "main" gives Smain, "hd" gives Shd
    // and "ui/card.png" gives Sui/card.png. The file name is passed as one string; going folder by
    // folder would have asked for Scard.png.
    resource("Smain/Shd/Sui/card.png", "scrambled");
    files().setNameTransform(scramble);
    files().addSearchPath("main");
    files().addResolutionOrder("hd");
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{"", "Smain"})); // the root, as it is
    // The lists report the transformed names, not the ones that were passed in.
    EXPECT_EQ(files().getResolutionOrder(), std::vector<std::string>{"Shd"});
    EXPECT_EQ(files().getStringFromFile("ui/card.png"), "scrambled");
    // Full paths, the writable folder's among them, are not scrambled.
    const std::string saved = files().getWritablePath() + "save.dx";
    ASSERT_TRUE(files().writeStringToFile("kept", saved));
    EXPECT_EQ(files().getStringFromFile(saved), "kept");
}

TEST_F(FilesTest, TheDecoderSeesResourcesButNotTheWritableFolder) {
    int decoded = 0;
    // The decoder changes the bytes in place, and its result is what the reader gets. It refers to
    // a local of this test, so it must not outlive the test body for long: TearDown removes it
    // before anything else is read.
    files().setDataDecoder([&](std::vector<uint8_t>& data) {
        ++decoded;
        if (!data.empty() && data[0] == 0xFF) {
            data.assign({'o', 'k'});
        }
    });
    resource("ciphered.bin", "\xFF"
                             "secret");
    EXPECT_EQ(files().getStringFromFile("ciphered.bin"), "ok");
    // Starts with the same 0xFF byte as the resource, so it would come back as "ok" if the decoder
    // were given it.
    ASSERT_TRUE(files().writeStringToFile("\xFF"
                                          "raw",
                                          files().getWritablePath() + "mine.bin"));
    EXPECT_EQ(files().getStringFromFile(files().getWritablePath() + "mine.bin"), "\xFF"
                                                                                 "raw");
    // Two reads took place, and only the one of the resource is counted.
    EXPECT_EQ(decoded, 1);
}

TEST_F(FilesTest, WritesReplaceTheWholeFileAndLeaveNoTemporaryBehind) {
    // Neither deep nor folder exists yet; the write creates both.
    const std::string path = files().getWritablePath() + "deep/folder/save.dx";
    ASSERT_TRUE(files().writeStringToFile(std::string(100000, 'a'), path));
    // Five bytes over 100000: writing into the old file without cutting it would leave a tail of
    // 'a' behind.
    ASSERT_TRUE(files().writeStringToFile("short", path));
    EXPECT_EQ(files().getStringFromFile(path), "short");
    const std::vector<uint8_t> bytes{0, 1, 2, 0xFF};
    ASSERT_TRUE(files().writeDataToFile(bytes, path));
    EXPECT_EQ(files().getDataFromFile(path), bytes);
    // Empty content is a valid write and leaves a file of zero bytes, not a missing one.
    ASSERT_TRUE(files().writeStringToFile("", path));
    EXPECT_EQ(fs::file_size(path), 0u);
    size_t entries = 0;
    // The iterator also lists names that start with a dot, so a leftover temporary would be
    // counted.
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(fs::path(path).parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// The third argument names where the replaced file goes. Only one generation is kept: after "one",
// "two" and "three" the previous file holds "two", and "one" is gone.
TEST_F(FilesTest, AReplacementCanKeepThePreviousFileBesideTheNewOne) {
    const std::string folder = files().getWritablePath();
    const std::string path = folder + "save.dx";
    const std::string previous = folder + "save.dx.previous";
    ASSERT_TRUE(files().writeStringToFile("one", path, previous));
    EXPECT_FALSE(fs::exists(previous)) << "nothing was replaced";
    ASSERT_TRUE(files().writeStringToFile("two", path, previous));
    ASSERT_TRUE(files().writeStringToFile("three", path, previous));
    EXPECT_EQ(files().getStringFromFile(path), "three");
    EXPECT_EQ(files().getStringFromFile(previous), "two");

    // A previous file that cannot be replaced (a folder with something in
    // it) is left as it is; the replacement still happens.
    fs::remove(previous);
    // The plain file had to be removed first, because a folder cannot be created under a name that
    // a file holds. The inner folder matters too: a rename cannot replace a folder that is not
    // empty.
    fs::create_directories(previous + "/inside");
    stage::LogCapture log;
    ASSERT_TRUE(files().writeStringToFile("four", path, previous));
    EXPECT_EQ(files().getStringFromFile(path), "four");
    EXPECT_TRUE(fs::is_directory(previous + "/inside"));
    EXPECT_TRUE(log.contains("cannot keep"));
}

// Files in a folder, by name.
std::set<std::string> namesIn(const std::string& folder) {
    // A set, because the iterator gives entries in no fixed order; comparing whole sets reveals
    // missing files as well as extra ones.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void makeFile(const std::string& path, size_t size) {
    // The stream is a temporary and closes at the end of the statement, so the full size is on
    // disk when the function returns. The folder must already exist.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A temporary is named with a dot, the target's name, ".tmp-" and six characters. A write removes
// those of its own target only, so the match has to cover the whole target name and the ".tmp-"
// part.
TEST_F(FilesTest, TemporaryFilesOfKilledWritesAreRemovedBeforeTheNextWrite) {
    const std::string folder = files().getWritablePath();
    makeFile(folder + ".save.dx.tmp-a1B2c3", 1 << 20); // killed mid-write
    makeFile(folder + ".save.dx.tmp-Xy12Zq", 1 << 20); // and another
    makeFile(folder + ".other.dx.tmp-a1B2c3", 10);     // another file's: not this write's business
    makeFile(folder + ".save.dx.backup", 10);          // not a temporary's name
    makeFile(folder + "notes.txt", 10);
    ASSERT_TRUE(files().writeStringToFile("chips 1200", folder + "save.dx"));
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{".other.dx.tmp-a1B2c3", ".save.dx.backup",
                                                      "notes.txt", "save.dx"}));
    EXPECT_EQ(files().getStringFromFile(folder + "save.dx"), "chips 1200");
}

// Unlike a write, choosing the writable folder clears the temporaries of every target: here one of
// save.dx and one of UserDefaults.xml, with no write made.
TEST_F(FilesTest, TemporaryFilesAreRemovedWhenTheWritableFolderIsFirstUsed) {
    const std::string folder = root + "next-launch/";
    fs::create_directories(folder);
    makeFile(folder + ".save.dx.tmp-QQ11zz", 1 << 20);
    makeFile(folder + ".UserDefaults.xml.tmp-0aZ9bY", 100);
    makeFile(folder + "save.dx", 10);
    // Must exist before setWritablePath, since the removal is logged during that call.
    stage::LogCapture log;
    files().setWritablePath(folder);
    EXPECT_EQ(files().getWritablePath(), folder);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"save.dx"}));
    EXPECT_TRUE(log.contains("removed 2 temporary files"));
}

TEST_F(FilesTest, AReplacedFileKeepsItsModeAndANewOneGetsTheUsualMode) {
    const std::string folder = files().getWritablePath();
    // Fixes the mask so that the expected mode does not depend on the environment: 0666 without
    // the bits of 022 is 0644. The mask belongs to the whole process, hence the restore below.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(files().writeStringToFile("new", folder + "fresh.dx"));
    EXPECT_EQ(fs::status(folder + "fresh.dx").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    ::umask(previous);
    const std::string shared = folder + "shared.dx";
    makeFile(shared, 4);
    // 0660 differs from the 0644 checked above, so the result shows a mode carried over from the
    // old file rather than the usual one for a new file.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write);
    ASSERT_TRUE(files().writeStringToFile("replaced", shared));
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::group_write);
}

// Both failures come from the target's place, one being a folder and the other lying below a plain
// file. Neither may harm the existing save.dx or leave a temporary behind.
TEST_F(FilesTest, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    stage::LogCapture log;
    const std::string folder = files().getWritablePath();
    ASSERT_TRUE(files().writeStringToFile("old", folder + "save.dx"));
    fs::create_directories(folder + "a-folder");
    EXPECT_FALSE(files().writeStringToFile("new", folder + "a-folder")); // cannot replace a folder
    EXPECT_FALSE(files().writeStringToFile("new", folder + "save.dx/inside")); // parent is a file
    EXPECT_EQ(files().getStringFromFile(folder + "save.dx"), "old");
    EXPECT_TRUE(log.contains("cannot write"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // save.dx and a-folder, no temporary
}

// Both missing levels are created. The added slash is what lets callers append a file name
// directly to getWritablePath().
TEST_F(FilesTest, TheWritableFolderIsCreatedAndEndsWithASlash) {
    files().setWritablePath(root + "new/place");
    EXPECT_EQ(files().getWritablePath(), root + "new/place/");
    EXPECT_TRUE(fs::is_directory(root + "new/place"));
}

} // namespace
