/*
 * Checks the file layer from name rules up to number files. DiskFileSystem runs against a real
 * temporary folder, and its DiskSteps can be swapped one by one to make a chosen part of a write
 * fail. MemoryFileSystem stands in for the disk where only the outcome matters, as for the byte
 * and real-number files built on top of it. A theme throughout is that a failed or refused
 * operation leaves the existing files as they were. The save folder test changes the process
 * environment and puts it back at the end.
 */
#include "runtime/io/file_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace rt {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class DiskFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so it needs this writable string, and the real
        // folder name is known only after the call.
        std::string tmpl = (fs::temp_directory_path() / "zwomp-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Sorted because a directory is listed in no fixed order. Hidden files and folders are
    // included, so a leftover temporary shows up when a test compares the whole list.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dir;
};

TEST(FileNames, NamesThatCouldLeaveTheSaveFolderAreRefused) {
    // Backslashes and line breaks are refused although a POSIX file name may hold them. Dots are
    // only a problem when they are the whole name, so "a..b" passes below.
    for (const char* bad : {"", ".", "..", "/etc/passwd", "../savedata.ini", "a/b", "a\\b", "x\ny"})
        EXPECT_FALSE(valid_file_name(bad)) << bad;
    for (const char* good : {"savedata.ini", "savedata.ini.xor", "qmsave_data.txt", ".hidden", "a..b"})
        EXPECT_TRUE(valid_file_name(good)) << good;
}

TEST(FileNames, ExtensionIsTheTextFromTheLastDot) {
    struct Case { const char* name; const char* ext; const char* stripped; };
    const Case cases[] = {
        {"savedata.ini.xor", ".xor", "savedata.ini"},
        {"savedata.ini", ".ini", "savedata"},
        {"noext", "", "noext"},
        {"trailing.", ".", "trailing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file_ext(c.name), c.ext) << c.name;
        EXPECT_EQ(change_file_ext(c.name, ""), c.stripped) << c.name;
    }
    // Only ".ini" is cut, leaving "savedata", and the new extension may itself hold two dots.
    EXPECT_EQ(change_file_ext("savedata.ini", ".ini.xor"), "savedata.ini.xor");
}

TEST_F(DiskFolder, FilesAreWrittenReadAndDeletedInsideTheRoot) {
    DiskFileSystem disk(dir + "/nested/save");  // the folder is made on the first write
    // Asking about or reading a file whose folder does not exist yet is an ordinary "no", not an
    // error.
    EXPECT_FALSE(disk.exists("a.txt"));
    EXPECT_FALSE(disk.read("a.txt"));
    // The length is given because the first byte is a NUL, which would otherwise end the string at
    // once: NUL, 0xff, space, four letters and a line feed make 8.
    std::string bytes("\0\xff text\n", 8);
    ASSERT_TRUE(disk.write("a.txt", bytes));
    EXPECT_TRUE(disk.exists("a.txt"));
    EXPECT_EQ(disk.read("a.txt"), bytes);
    ASSERT_TRUE(disk.write("a.txt", "x"));  // a shorter file replaces the old one whole
    EXPECT_EQ(disk.read("a.txt"), "x");
    EXPECT_TRUE(disk.remove("a.txt"));
    EXPECT_FALSE(disk.exists("a.txt"));
    EXPECT_TRUE(disk.remove("a.txt"));  // removing a missing file is no error
}

TEST_F(DiskFolder, RefusedNamesTouchNothingOutsideTheRoot) {
    // The root sits one level down so that "../" leads to a folder that exists and can be written,
    // where an escape would leave a visible trace.
    fs::create_directory(dir + "/root");
    DiskFileSystem disk(dir + "/root");
    EXPECT_FALSE(disk.write("../outside.txt", "x"));
    EXPECT_FALSE(disk.write(dir + "/outside.txt", "x"));
    EXPECT_FALSE(fs::exists(dir + "/outside.txt"));
    // A second file system rooted higher up puts a real file there. Without it, the failed read
    // and exists below could just mean that nothing was found.
    ASSERT_TRUE(DiskFileSystem(dir).write("keep.txt", "kept"));
    // A refused name gives false here, unlike the removal of a merely missing file, which counts
    // as success.
    EXPECT_FALSE(disk.remove("../keep.txt"));
    EXPECT_FALSE(disk.read("../keep.txt"));
    EXPECT_FALSE(disk.exists("../keep.txt"));
    EXPECT_TRUE(fs::exists(dir + "/keep.txt"));
}

// A write that fails at any step of the replace leaves the old file byte for byte, and no
// temporary file behind.
TEST_F(DiskFolder, FailedReplaceAtAnyStepKeepsTheOldFile) {
    struct Case {
        const char* step;
        // Replaces one step in an otherwise real set. The lambdas below capture nothing, which
        // lets them convert to this plain function pointer.
        void (*break_step)(DiskSteps&);
    };
    const Case cases[] = {
        {"open", [](DiskSteps& s) { s.open_temp = [](const std::string&) { return -1; }; }},
        {"write", [](DiskSteps& s) {
             // The real step is copied out first; calling s.write_all from inside its own
             // replacement would recurse without end.
             auto real = s.write_all;
             // Half the data reaches the temporary file, then the disk is full.
             s.write_all = [real](int fd, const char* d, std::size_t n) { real(fd, d, n / 2); return false; };
         }},
        {"sync", [](DiskSteps& s) { s.sync = [](int) { return false; }; }},
        {"close", [](DiskSteps& s) {
             // The descriptor is truly closed and only the result is turned into a failure, so the
             // test does not leak it.
             auto real = s.close;
             s.close = [real](int fd) { real(fd); return false; };
         }},
        {"rename", [](DiskSteps& s) { s.rename = [](const std::string&, const std::string&) { return false; }; }},
    };
    const std::string old_bytes = "[settings]\nacmode=3\n";
    for (const auto& c : cases) {
        // An unbroken file system lays down the old file again for each case, so one case cannot
        // hide what another did.
        ASSERT_TRUE(DiskFileSystem(dir).write("savedata.ini", old_bytes));
        // Starting from a fresh real set keeps exactly one step broken at a time.
        DiskSteps steps = DiskSteps::posix();
        c.break_step(steps);
        DiskFileSystem broken(dir, steps);
        // The new contents are 5000 bytes of 'n', so even the 2500 that the "write" case lets
        // through could not be mistaken for the old file.
        EXPECT_FALSE(broken.write("savedata.ini", std::string(5000, 'n'))) << c.step;
        EXPECT_EQ(DiskFileSystem(dir).read("savedata.ini"), old_bytes) << c.step;
        EXPECT_EQ(entries(), std::vector<std::string>{"savedata.ini"}) << c.step;
    }
}

TEST_F(DiskFolder, UnflushedFolderStillCountsAsWrittenOnceTheFileIsInPlace) {
    DiskSteps steps = DiskSteps::posix();
    // The folder is flushed after the rename, when the new file already stands under its name.
    // Reporting failure then would wrongly tell the caller that the old contents are still there.
    steps.sync_dir = [](const std::string&) { return false; };
    DiskFileSystem disk(dir, steps);
    ASSERT_TRUE(disk.write("f", "old"));
    EXPECT_TRUE(disk.write("f", "new"));
    EXPECT_EQ(disk.read("f"), "new");
}

TEST_F(DiskFolder, EveryStepOfAReplaceRunsInOrder) {
    std::vector<std::string> calls;
    DiskSteps real = DiskSteps::posix();
    // The wrappers go into a copy and call through to the untouched set, so the write really
    // happens while its steps are recorded.
    DiskSteps steps = real;
    steps.open_temp = [&](const std::string& p) { calls.push_back("open"); return real.open_temp(p); };
    steps.write_all = [&](int fd, const char* d, std::size_t n) { calls.push_back("write"); return real.write_all(fd, d, n); };
    steps.sync = [&](int fd) { calls.push_back("sync"); return real.sync(fd); };
    steps.close = [&](int fd) { calls.push_back("close"); return real.close(fd); };
    steps.rename = [&](const std::string& a, const std::string& b) { calls.push_back("rename"); return real.rename(a, b); };
    steps.sync_dir = [&](const std::string& d) { calls.push_back("sync_dir"); return real.sync_dir(d); };
    ASSERT_TRUE(DiskFileSystem(dir, steps).write("f", "data"));
    // The order carries the guarantee: data must be flushed before the rename, or a crash could
    // leave the final name on an incomplete file, and the folder is flushed last because it is the
    // rename that changed it.
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "write", "sync", "close", "rename", "sync_dir"}));
}

// A plain POSIX rename would silently replace the target, so move has to refuse an existing one
// itself. Both files must then read as before.
TEST_F(DiskFolder, AMoveNeverReplacesAFileAndAStoppedFolderIsNotTouched) {
    DiskFileSystem disk(dir);
    ASSERT_TRUE(disk.write("savedata.ini.xor", "damaged"));
    ASSERT_TRUE(disk.write("savedata.ini.xor.damaged-1", "older"));
    EXPECT_FALSE(disk.move("savedata.ini.xor", "savedata.ini.xor.damaged-1"));
    EXPECT_EQ(disk.read("savedata.ini.xor.damaged-1"), "older");
    EXPECT_EQ(disk.read("savedata.ini.xor"), "damaged");
    EXPECT_FALSE(disk.move("savedata.ini.xor", "../outside"));
    // A missing source makes move fail, whereas remove accepts a missing file.
    EXPECT_FALSE(disk.move("missing", "elsewhere"));
    EXPECT_TRUE(disk.move("savedata.ini.xor", "savedata.ini.xor.damaged-2"));
    EXPECT_EQ(disk.read("savedata.ini.xor.damaged-2"), "damaged");
    EXPECT_FALSE(disk.exists("savedata.ini.xor"));

    EXPECT_FALSE(disk.write_failed()) << "refused moves are not failed writes";
    // From here on writes and moves both fail and the folder listing stays the same. The refused
    // write also sets write_failed, which the refused moves above did not.
    disk.stop_writes("kept safe");
    EXPECT_FALSE(disk.write("f", "x"));
    EXPECT_FALSE(disk.move("savedata.ini.xor.damaged-2", "g"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"savedata.ini.xor.damaged-1", "savedata.ini.xor.damaged-2"}));
    EXPECT_TRUE(disk.write_failed());
}

TEST_F(DiskFolder, AFolderThatCannotBeMadeSaysWhyInItsFirstFailure) {
    // A regular file is put where the save folder should be, so the folder cannot be created.
    ASSERT_TRUE(DiskFileSystem(dir).write("a-file", "x"));
    DiskFileSystem disk(dir + "/a-file");
    EXPECT_FALSE(disk.write("savedata.ini.xor", "save"));
    EXPECT_FALSE(disk.write("savedata.ini", "save"));
    EXPECT_TRUE(disk.write_failed());
    // The stored message must contain the path of the folder that could not be made.
    EXPECT_NE(disk.first_failure().find(dir + "/a-file"), std::string::npos) << disk.first_failure();
}

// Writes killed between their temporary file and the rename leave the temporary behind; the next
// start removes those whose process is gone, and nothing else.
TEST_F(DiskFolder, StaleTemporariesAreRemovedAndLiveOnesAndOtherFilesStay) {
    // Gives a process id that was real and is now gone. The child leaves through _exit so it does
    // not run the test program's exit handlers, and waitpid reaps it, since an unreaped child
    // would still exist as a zombie.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    DiskFileSystem disk(dir);
    // The large ids lie above the highest process id Linux hands out, 4194304, so no running
    // process can own them.
    const std::vector<std::string> stale = {temporary_name("savedata.ini.xor", child),
                                            temporary_name("savedata.ini", 99999999), temporary_name("zwomp.ini", 99999998)};
    // The first two names belong to living processes. The others are not temporaries at all: no
    // process id, no leading dot, a further ending after ".tmp", or an empty file name in
    // "..5.tmp".
    const std::vector<std::string> kept = {
        temporary_name("savedata.ini.xor", ::getppid()),  // a live process of another copy of the game
        temporary_name("savedata.ini.xor", ::getpid()),
        "savedata.ini.xor", "savedata.ini.xor.damaged-1", ".savedata.ini.xor.abc.tmp", "notes.tmp",
        ".savedata.ini.xor.123.tmp.bak", "..5.tmp"};
    for (const auto& name : stale) std::ofstream(dir + "/" + name) << "half a save";
    for (const auto& name : kept) std::ofstream(dir + "/" + name) << "x";
    // A folder is left alone even when its name matches a stale temporary, so it is not in the
    // count of 3.
    fs::create_directory(dir + "/" + temporary_name("folder", 99999997));
    EXPECT_EQ(disk.remove_stale_temporaries(), 3);
    std::vector<std::string> want = kept;
    want.push_back(temporary_name("folder", 99999997));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(), want);
    // A save folder that does not exist yet has nothing to clean and gives 0.
    EXPECT_EQ(DiskFileSystem(dir + "/missing").remove_stale_temporaries(), 0);
}

TEST(TemporaryNames, AreHiddenCarryTheProcessAndParseBack) {
    EXPECT_EQ(temporary_name("savedata.ini.xor", 4242), ".savedata.ini.xor.4242.tmp");
    // The id is taken from the last dotted part before ".tmp", so dots inside the file name stay
    // with the name.
    EXPECT_EQ(parse_temporary_name(".savedata.ini.xor.4242.tmp"), std::make_pair(std::string("savedata.ini.xor"), 4242L));
    // Refused in turn: a plain save, no id, letters in the id, no leading dot, an empty name, a
    // ten-digit id, and a wrong ending.
    for (const char* other : {"savedata.ini.xor", ".savedata.ini.xor.tmp", ".x.12a.tmp", "x.12.tmp", "..12.tmp",
                              ".x.1234567890.tmp", ".x.12.tmpx"})
        EXPECT_FALSE(parse_temporary_name(other)) << other;
}

TEST(SaveFolder, DefaultsToTheUsersDataFolder) {
    // Copied into strings because later setenv calls may invalidate what getenv returned. The
    // environment is shared by the whole process, so the values are restored below for other
    // tests.
    std::string old_xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    ::setenv("HOME", "/home/cat", 1);
    EXPECT_EQ(save_dir_from_environment(), "/data/xdg/zwomp");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(save_dir_from_environment(), "/home/cat/.local/share/zwomp");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(save_dir_from_environment(), "/home/cat/.local/share/zwomp");
    old_xdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
    old_home.empty() ? ::unsetenv("HOME") : ::setenv("HOME", old_home.c_str(), 1);
}

TEST(MemoryFiles, MovesNeverReplaceAndUnreadableFilesStayListed) {
    MemoryFileSystem mem;
    ASSERT_TRUE(mem.write("a", "1"));
    ASSERT_TRUE(mem.write("b", "2"));
    // Marks the file as present but failing to read. The mark belongs to the file, not the name,
    // so it travels with the move to "c".
    mem.make_unreadable("a");
    EXPECT_TRUE(mem.exists("a"));
    EXPECT_FALSE(mem.read("a"));
    EXPECT_FALSE(mem.move("a", "b"));
    EXPECT_TRUE(mem.move("a", "c"));
    EXPECT_FALSE(mem.read("c")) << "still unreadable where it went";
    EXPECT_EQ(mem.files().count("a"), 0u);
    mem.set_fail_writes(true);
    // Failing writes block moves as well, and the source must keep its contents.
    EXPECT_FALSE(mem.move("b", "d"));
    EXPECT_EQ(mem.read("b"), "2");
}

TEST(MemoryFiles, FailedWriteKeepsTheOldFile) {
    MemoryFileSystem mem;
    ASSERT_TRUE(mem.write("f", "old"));
    mem.set_fail_writes(true);
    EXPECT_FALSE(mem.write("f", "new"));
    EXPECT_EQ(mem.read("f"), "old");
    EXPECT_FALSE(mem.write("../f", "x"));
}

TEST(ByteFiles, EveryByteValueSurvivesAWriteAndARead) {
    MemoryFileSystem mem;
    ByteWriter w(mem, "bytes.bin");
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
    for (int i = 0; i < 256; ++i) w.write_byte(static_cast<std::uint8_t>(i));
    EXPECT_FALSE(mem.exists("bytes.bin"));  // nothing is on disk before close
    ASSERT_TRUE(w.close());

    ByteReader r(mem, "bytes.bin");
    ASSERT_TRUE(r.is_open());
    ASSERT_EQ(r.size(), 256u);
    // read_byte returns an int so that byte 255 and the end mark -1 stay distinct.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(r.read_byte(), i);
    EXPECT_EQ(r.read_byte(), -1);

    ByteReader missing(mem, "missing.bin");
    // Opening a missing file does not throw: the reader is simply closed, with size 0 and an
    // immediate end mark.
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(missing.read_byte(), -1);
}

TEST(RealFile, HiScoresReadBackExactly) {
    MemoryFileSystem mem;
    const double scale = 1234567890.0;
    // Includes values with no short decimal form, such as 1/3, and both ends of the double range,
    // from the smallest subnormal to the largest finite number.
    const double values[] = {0.0, 0.05, 1.0 / 3.0, 1e-7, 75.0 / scale, 987654321.0 / scale,
                             123456789012345.0, -2.5, 5e-324, 1.7976931348623157e308};
    for (double v : values) {
        ASSERT_TRUE(write_real_file(mem, "qmsave_data.txt", v));
        auto back = read_real_file(mem, "qmsave_data.txt");
        ASSERT_TRUE(back);
        // Compares the bytes, so not even the last bit may differ after the trip through the file.
        EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << v;
    }
    // The mini-game keeps its hi-score divided by a ten-digit constant; every score must come back.
    for (long long score : {1LL, 75LL, 125LL, 99999LL, 4294967295LL, 9000000000000LL}) {
        ASSERT_TRUE(write_real_file(mem, "qmsave_data.txt", static_cast<double>(score) / scale));
        // Dividing and multiplying back can be off in the last bits, so the product is rounded to
        // the nearest whole score before comparing.
        EXPECT_EQ(std::llround(*read_real_file(mem, "qmsave_data.txt") * scale), score);
    }
}

TEST(RealFile, MissingOrDamagedFileHoldsNoNumber) {
    MemoryFileSystem mem;
    EXPECT_FALSE(read_real_file(mem, "qmsave_data.txt"));
    // The whole text has to be one number: "12abc" and "1 2" are refused instead of being read as
    // 12 or 1.
    for (const char* bad : {"", "abc", "12abc", "1 2", "\x01\x02"}) {
        ASSERT_TRUE(mem.write("qmsave_data.txt", bad));
        EXPECT_FALSE(read_real_file(mem, "qmsave_data.txt")) << bad;
    }
    // Blanks around the number, a plus sign and a Windows line ending are accepted.
    ASSERT_TRUE(mem.write("qmsave_data.txt", "  +42.5\r\n"));  // hand-edited
    EXPECT_EQ(read_real_file(mem, "qmsave_data.txt"), 42.5);
}

}  // namespace
}  // namespace rt
