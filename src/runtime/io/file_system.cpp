/*
 * Puts one policy for writes and moves over two stores, disk and memory. The public write and move
 * check the stop flag, call the store's write_file or move_file and keep the reason of a failure,
 * so a store only does the work and explains what went wrong. On disk, a write makes the folder,
 * then fills, flushes, closes and renames a temporary file, in that order. ByteReader, ByteWriter
 * and the real-number helpers use only the common interface, so they work with either store.
 */
#include "runtime/io/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/io/real_text.hpp"

namespace rt {

namespace {

// Larger files are not the game's; refusing them keeps a stray huge file from eating memory.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// The system may take fewer bytes than offered: if 4096 of 10000 are accepted, the loop goes on
// with the other 5904. A call interrupted by a signal is repeated. On failure errno is left for
// the caller's message.
bool write_fully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string error_text(int err) { return err ? std::strerror(err) : "unknown error"; }

// Whether a process of this id may still be running: one we may not signal is alive too.
bool process_alive(long pid) {
    // Zero and negative ids address process groups in kill, and an id that does not fit pid_t
    // would name another process, so both are refused first. Signal 0 only tests for existence and
    // sends nothing.
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool FileSystem::write(std::string_view name, std::string_view bytes) {
    bool ok = false;
    if (!stopped_) {
        std::string why;
        const bool done = write_file(name, bytes, why);  // before `why` is handed on
        ok = note(done, std::move(why));
    }
    // Reached for stopped writes too, which are reported with ok false. The size is the one asked
    // for, not a count of bytes stored.
    if (write_report) write_report(name, bytes.size(), ok);
    return ok;
}

bool FileSystem::move(std::string_view from, std::string_view to) {
    if (stopped_) return false;
    std::string why;
    if (move_file(from, to, why)) return true;
    // A refused rename loses nothing, so it is no failed write.
    last_failure_ = why;
    return false;
}

// Nothing in this class clears the flag again, so the stop lasts as long as the object.
void FileSystem::stop_writes(std::string_view why) {
    stopped_ = true;
    last_failure_ = why.empty() ? "writes stopped" : std::string(why);
    if (first_failure_.empty()) first_failure_ = last_failure_;
}

bool FileSystem::note(bool ok, std::string why) {
    if (ok) return true;
    // An empty reason is replaced because write_failed() only tests whether first_failure_ has
    // text; storing "" would hide the failure.
    last_failure_ = why.empty() ? "write failed" : std::move(why);
    if (first_failure_.empty()) first_failure_ = last_failure_;
    return false;
}

// For "save.ini" and process 42 the result is ".save.ini.42.tmp"; parse_temporary_name must be
// changed together with this form.
std::string temporary_name(std::string_view name, long pid) {
    std::string out = ".";
    out += name;
    out += '.';
    out += std::to_string(pid);
    out += ".tmp";
    return out;
}

std::optional<std::pair<std::string, long>> parse_temporary_name(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < 1 + kEnd.size() || name.front() != '.' || !name.ends_with(kEnd)) return std::nullopt;
    std::string_view rest = name.substr(1, name.size() - 1 - kEnd.size());
    // The last dot is the one before the process id, as the file name may hold dots itself:
    // "save.ini.42" splits into "save.ini" and "42".
    const auto dot = rest.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view digits = rest.substr(dot + 1), file = rest.substr(0, dot);
    // Nine digits give at most 999999999, which fits a 32-bit long, so the sum below cannot
    // overflow.
    if (digits.empty() || digits.size() > 9 || !valid_file_name(file)) return std::nullopt;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    return std::make_pair(std::string(file), pid);
}

bool valid_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast lets UTF-8 names through.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::string file_ext(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    return std::string(name.substr(dot));
}

// The new extension brings its own dot: "a.tar.gz" with ".bak" becomes "a.tar.bak". A name without
// a dot simply gets ext appended.
std::string change_file_ext(std::string_view name, std::string_view ext) {
    auto dot = name.rfind('.');
    std::string out(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
    out += ext;
    return out;
}

std::string save_dir_from_environment() {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zwomp";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/zwomp";
    return "zwomp-data";
}

DiskSteps DiskSteps::posix() {
    DiskSteps s;
    s.open_temp = [](const std::string& path) {
        // O_TRUNC empties a leftover of the same name, such as one from an earlier process that
        // had the same id.
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    s.write_all = write_fully;
    s.sync = [](int fd) { return ::fsync(fd) == 0; };
    s.close = [](int fd) { return ::close(fd) == 0; };
    s.rename = [](const std::string& from, const std::string& to) {
        return ::rename(from.c_str(), to.c_str()) == 0;
    };
    s.sync_dir = [](const std::string& dir) {
        // The rename is an entry in the folder, so the folder itself needs a flush through a
        // descriptor of its own.
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    };
    return s;
}

// An empty root means the working folder. Slashes at the end are trimmed, but a lone "/" is kept,
// as it names the top folder.
DiskFileSystem::DiskFileSystem(std::string root, DiskSteps steps)
    : root_(root.empty() ? std::string(".") : std::move(root)), steps_(std::move(steps)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string DiskFileSystem::path_of(std::string_view name) const {
    std::string p = root_;
    p += '/';
    p += name;
    return p;
}

// Makes each level in turn: for "/a/b" the first piece is empty and skipped, then come "/a" and
// "/a/b". A level that exists is accepted even if it is a plain file; the check at the end finds
// out whether the result is a folder.
bool DiskFileSystem::make_root(std::string& why) {
    std::string partial;
    std::size_t i = 0;
    while (i <= root_.size()) {
        std::size_t next = root_.find('/', i);
        if (next == std::string::npos) next = root_.size();
        partial = root_.substr(0, next);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            why = "cannot make the save folder " + partial + ": " + error_text(errno);
            return false;
        }
        i = next + 1;
    }
    struct stat st {};
    if (::stat(root_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    why = "the save folder " + root_ + " is not a folder";
    return false;
}

bool DiskFileSystem::exists(std::string_view name) const {
    if (!valid_file_name(name)) return false;
    struct stat st {};
    // Only regular files count, so a folder of that name is reported as missing.
    return ::stat(path_of(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DiskFileSystem::remove(std::string_view name) {
    if (!valid_file_name(name)) return false;
    return ::unlink(path_of(name).c_str()) == 0 || errno == ENOENT;
}

std::optional<std::string> DiskFileSystem::read(std::string_view name) const {
    if (!valid_file_name(name)) return std::nullopt;
    int fd = ::open(path_of(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Asking the open descriptor rather than the path ensures that the file checked is the file
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // Checked again while reading, because the file can grow after its size was taken.
        if (out.size() > kMaxFileBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

bool DiskFileSystem::write_file(std::string_view name, std::string_view bytes, std::string& why) {
    if (!valid_file_name(name)) {
        why = "refused file name";
        return false;
    }
    if (!make_root(why)) return false;
    const std::string target = path_of(name);
    const std::string temp = path_of(temporary_name(name, ::getpid()));

    int fd = steps_.open_temp(temp);
    if (fd < 0) {
        why = "cannot write in the save folder " + root_ + ": " + error_text(errno);
        return false;
    }
    // The message is built before the clean-up calls, which could overwrite errno. Pass false once
    // close has been tried: the descriptor number may already belong to another file.
    auto abandon = [&](bool still_open) {
        why = "cannot write " + target + ": " + error_text(errno);
        if (still_open) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (!steps_.write_all(fd, bytes.data(), bytes.size())) return abandon(true);
    // Without the flush, a crash soon after the rename can leave an empty file under the old
    // name on common file systems: the rename reaches the disk before the data does.
    if (!steps_.sync(fd)) return abandon(true);
    // Some file systems report a late write error only on close, so this has to succeed before the
    // old file is replaced.
    if (!steps_.close(fd)) return abandon(false);
    if (!steps_.rename(temp, target)) return abandon(false);
    // The new file is in place and readable from here on; a failed flush of the folder only
    // leaves the rename's durability to the system, so it is not reported as a failed write.
    steps_.sync_dir(root_);
    return true;
}

bool DiskFileSystem::move_file(std::string_view from, std::string_view to, std::string& why) {
    if (!valid_file_name(from) || !valid_file_name(to)) {
        why = "refused file name";
        return false;
    }
    const std::string a = path_of(from), b = path_of(to);
    // The rename itself refuses to replace, so no check-then-rename race can lose a file.
    bool ok = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0;
    // Only these two errors mean that the special rename is unsupported. Others, such as an
    // existing target, are final.
    if (!ok && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without that rename: a second link cannot replace either.
        ok = ::link(a.c_str(), b.c_str()) == 0;
        // For a moment both names lead to the same file. If the old one cannot be removed, the new
        // one is taken away again, and errno is kept across that call for the message.
        if (ok && ::unlink(a.c_str()) != 0) {
            const int err = errno;
            ::unlink(b.c_str());
            errno = err;
            ok = false;
        }
    }
    if (!ok) {
        why = "cannot rename " + a + ": " + error_text(errno);
        return false;
    }
    steps_.sync_dir(root_);
    return true;
}

// Names are gathered first and deleted after the listing is closed, so the folder does not change
// while it is read. A missing folder counts as nothing to remove.
int DiskFileSystem::remove_stale_temporaries() {
    DIR* dir = ::opendir(root_.c_str());
    if (!dir) return 0;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const auto temp = parse_temporary_name(e->d_name);
        // A write of this process is never under way here; one of a live process may be.
        if (!temp || temp->second == ::getpid() || process_alive(temp->second)) continue;
        stale.emplace_back(e->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const auto& name : stale) {
        struct stat st {};
        const std::string path = path_of(name);
        // lstat does not follow links, so a symbolic link with such a name is left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

bool MemoryFileSystem::exists(std::string_view name) const {
    return valid_file_name(name) && files_.find(name) != files_.end();
}

bool MemoryFileSystem::remove(std::string_view name) {
    if (!valid_file_name(name)) return false;
    auto it = files_.find(name);
    if (it != files_.end()) files_.erase(it);
    // The mark goes with the file; otherwise a later file of the same name would be unreadable
    // from the start.
    if (auto u = unreadable_.find(name); u != unreadable_.end()) unreadable_.erase(u);
    return true;
}

std::optional<std::string> MemoryFileSystem::read(std::string_view name) const {
    if (!valid_file_name(name) || unreadable_.contains(name)) return std::nullopt;
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

bool MemoryFileSystem::write_file(std::string_view name, std::string_view bytes, std::string& why) {
    if (!valid_file_name(name) || fail_writes_) {
        why = fail_writes_ ? "the folder refuses writes" : "refused file name";
        return false;
    }
    files_.insert_or_assign(std::string(name), std::string(bytes));
    if (auto u = unreadable_.find(name); u != unreadable_.end()) unreadable_.erase(u);
    return true;
}

bool MemoryFileSystem::move_file(std::string_view from, std::string_view to, std::string& why) {
    auto it = files_.find(from);
    // Moving a file onto its own name is refused too, since the target then exists.
    if (!valid_file_name(to) || fail_writes_ || it == files_.end() || files_.contains(to)) {
        why = fail_writes_ ? "the folder refuses writes" : "cannot rename " + std::string(from);
        return false;
    }
    // Inserting into a map leaves its iterators valid, so `it` can still be erased afterwards.
    files_.insert_or_assign(std::string(to), std::move(it->second));
    files_.erase(it);
    // The unreadable mark follows the file to its new name.
    if (auto u = unreadable_.find(from); u != unreadable_.end()) {
        unreadable_.erase(u);
        unreadable_.insert(std::string(to));
    }
    return true;
}

ByteReader::ByteReader(const FileSystem& fs, std::string_view name) {
    if (auto content = fs.read(name)) {
        data_ = std::move(*content);
        open_ = true;
    }
}

int ByteReader::read_byte() {
    if (pos_ >= data_.size()) return -1;
    // Without the cast, byte 0xFF would come out as -1 where char is signed and look like the end
    // of the file.
    return static_cast<unsigned char>(data_[pos_++]);
}

// Only the address of fs is kept, so it must outlive the writer.
ByteWriter::ByteWriter(FileSystem& fs, std::string name) : fs_(&fs), name_(std::move(name)) {}

bool ByteWriter::close() {
    if (closed_) return false;
    // Set before the write, so a failed close is not tried again: a second call returns false and
    // writes nothing.
    closed_ = true;
    return fs_->write(name_, data_);
}

std::optional<double> read_real_file(const FileSystem& fs, std::string_view name) {
    auto content = fs.read(name);
    if (!content) return std::nullopt;
    return parse_real(*content);
}

bool write_real_file(FileSystem& fs, std::string_view name, double value) {
    return fs.write(name, format_real(value) + "\n");
}

}  // namespace rt
