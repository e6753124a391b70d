#pragma once
// Files of the game's save folder. Every name handed in is a plain file name inside that folder;
// anything that could reach outside it (separators, "..", absolute paths) is refused, so a bad name
// in data or on the command line can never touch another file of the user.
//
// Writes replace a file whole and atomically: the new bytes go to a temporary file beside the old
// one, which is flushed to the disk and then renamed over it. A failure at any step leaves the old
// file as it was, so a crash or a full disk in the middle of a save never costs the player the save.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace rt {

// True for a plain file name that stays inside the root: not empty, no "/" or "\", not "." or
// "..", no NUL or other control character.
bool valid_file_name(std::string_view name);

// The extension of a name: the text from its last dot on (".xor" for "savedata.ini.xor"), or ""
// when the name has no dot.
std::string file_ext(std::string_view name);
// The name with its extension (as file_ext gives it) replaced by ext; ext may be "" to remove it.
std::string change_file_ext(std::string_view name, std::string_view ext);

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(std::string_view name) const = 0;
    // False when the name is refused or the file could not be removed; a missing file is not
    // an error (true).
    virtual bool remove(std::string_view name) = 0;
    // The whole content, or nothing when the file is missing, unreadable or the name refused.
    virtual std::optional<std::string> read(std::string_view name) const = 0;
    // Replaces the file whole and atomically; false when the name is refused, writes are stopped
    // or any step failed, in which case the old file is unchanged.
    bool write(std::string_view name, std::string_view bytes);
    // Renames a file of the folder, never over another: false when `to` exists, the name is
    // refused, writes are stopped or the rename failed, and then both names are as they were.
    bool move(std::string_view from, std::string_view to);
    // Where a file is, for messages to the player.
    virtual std::string location(std::string_view name) const { return std::string(name); }
    // Removes the temporary files of writes whose process is gone (killed in the middle of a
    // write); the number removed.
    virtual int remove_stale_temporaries() { return 0; }

    // A failed write is remembered for the whole run with the reason of the first one, so that
    // the player is told once and a headless run that could not save ends with an error. The
    // last failure is that of the last write or move that failed.
    bool write_failed() const { return !first_failure_.empty(); }
    const std::string& first_failure() const { return first_failure_; }
    const std::string& last_failure() const { return last_failure_; }
    // Every later write and move fails without touching the folder: for when writing could
    // destroy a file that could not be put somewhere safe first. Counts as a failed write.
    void stop_writes(std::string_view why);
    bool writes_stopped() const { return stopped_; }

    // Told of every write once it is done or has failed: the one place where each save of the
    // game is seen once, whichever way it writes (whole files, INI files, bytes).
    std::function<void(std::string_view name, std::size_t bytes, bool ok)> write_report;

protected:
    // The work of write() and move(); on failure `why` says what went wrong.
    virtual bool write_file(std::string_view name, std::string_view bytes, std::string& why) = 0;
    virtual bool move_file(std::string_view from, std::string_view to, std::string& why) = 0;

private:
    bool note(bool ok, std::string why);
    std::string first_failure_, last_failure_;
    bool stopped_ = false;
};

// The folder the game keeps its files in when none is given: $XDG_DATA_HOME/zwomp, else
// $HOME/.local/share/zwomp, else "zwomp-data" in the working folder.
std::string save_dir_from_environment();

// The steps of an atomic replace on a POSIX disk, each one a function so that tests can make any
// of them fail and see that the old file survives. Each returns false (or -1) on failure.
struct DiskSteps {
    std::function<int(const std::string& path)> open_temp;  // a new file's descriptor, or -1
    std::function<bool(int fd, const char* data, std::size_t size)> write_all;
    std::function<bool(int fd)> sync;
    std::function<bool(int fd)> close;
    std::function<bool(const std::string& from, const std::string& to)> rename;
    std::function<bool(const std::string& dir)> sync_dir;
    static DiskSteps posix();
};

class DiskFileSystem final : public FileSystem {
public:
    // The folder is created (with its parents) on the first write if it does not exist.
    explicit DiskFileSystem(std::string root = save_dir_from_environment(), DiskSteps steps = DiskSteps::posix());

    bool exists(std::string_view name) const override;
    bool remove(std::string_view name) override;
    std::optional<std::string> read(std::string_view name) const override;
    std::string location(std::string_view name) const override { return path_of(name); }
    int remove_stale_temporaries() override;

    const std::string& root() const { return root_; }

protected:
    bool write_file(std::string_view name, std::string_view bytes, std::string& why) override;
    bool move_file(std::string_view from, std::string_view to, std::string& why) override;

private:
    std::string path_of(std::string_view name) const;
    bool make_root(std::string& why);

    std::string root_;
    DiskSteps steps_;
};

// The name under which a write of process `pid` prepares `name` before renaming it into place:
// hidden, and carrying the process id so that two running copies of the game never write into
// each other's temporary file.
std::string temporary_name(std::string_view name, long pid);
// The file name and process id of a temporary name, or nothing for any other name.
std::optional<std::pair<std::string, long>> parse_temporary_name(std::string_view name);

// Files held in memory, for tests and for runs that must leave no trace on the disk.
class MemoryFileSystem final : public FileSystem {
public:
    bool exists(std::string_view name) const override;
    bool remove(std::string_view name) override;
    std::optional<std::string> read(std::string_view name) const override;

    // Makes every later write and move fail, as a full disk or a read-only folder would.
    void set_fail_writes(bool fail) { fail_writes_ = fail; }
    // The file stays listed but can no longer be read, as one without read permission.
    void make_unreadable(std::string_view name) { unreadable_.insert(std::string(name)); }
    const std::map<std::string, std::string, std::less<>>& files() const { return files_; }

protected:
    bool write_file(std::string_view name, std::string_view bytes, std::string& why) override;
    bool move_file(std::string_view from, std::string_view to, std::string& why) override;

private:
    std::map<std::string, std::string, std::less<>> files_;
    std::set<std::string, std::less<>> unreadable_;
    bool fail_writes_ = false;
};

// A file read byte by byte, in the manner of the game's scripts: the content is taken whole when
// the reader is made, so the file may be replaced while it is being read.
class ByteReader {
public:
    ByteReader(const FileSystem& fs, std::string_view name);
    bool is_open() const { return open_; }
    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return pos_; }
    // The next byte (0 to 255), or -1 past the end or when the file could not be opened.
    int read_byte();

private:
    std::string data_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// A file written byte by byte; nothing reaches the disk until close(), which replaces the file
// atomically. Destroying an unclosed writer discards what was written.
class ByteWriter {
public:
    ByteWriter(FileSystem& fs, std::string name);
    void write_byte(std::uint8_t byte) { data_.push_back(static_cast<char>(byte)); }
    std::size_t size() const { return data_.size(); }
    bool close();

private:
    FileSystem* fs_;
    std::string name_;
    std::string data_;
    bool closed_ = false;
};

// A text file holding one real number, written in the shortest form that reads back exactly.
// Reading gives nothing when the file is missing or does not hold a number.
std::optional<double> read_real_file(const FileSystem& fs, std::string_view name);
bool write_real_file(FileSystem& fs, std::string_view name, double value);

}  // namespace rt
