/*
 * Settles, before a run starts, whether its output files can be written and where its saves go.
 * check_run_files() walks the options and returns the first problem as one line, or an empty text,
 * changing nothing on disk. RunSaveFolder picks one of three folders in its constructor and owns
 * the temporary one, so it must outlive whatever writes there.
 */
#include "runtime/app/run_checks.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/io/file_system.hpp"

namespace rt {

namespace {

namespace fs = std::filesystem;

// Why a file cannot be written at `path`, or "". Checked before the run rather than met at its
// frame, when the run's work would be lost; nothing is created here.
std::string why_unwritable(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return "it is a folder";
    // A bare name such as shot.png has no parent path, so the working directory stands in for it.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "there is no folder " + folder.string();
    // An existing file needs only its own write permission; a new one needs a folder that can be
    // written and searched.
    if (fs::exists(p, ec) ? ::access(p.c_str(), W_OK) != 0 : ::access(folder.c_str(), W_OK | X_OK) != 0)
        return "it cannot be written";
    return "";
}

}  // namespace

std::string check_run_files(const Options& opt) {
    std::error_code ec;
    if (!opt.art_dir.empty() && !fs::is_directory(opt.art_dir, ec))
        return "--art-dir: there is no folder " + opt.art_dir;
    auto check = [&](const char* option, const FrameFile& f) -> std::string {
        const std::string what = std::string(option) + " " + std::to_string(f.frame) + ":" + f.path + ": ";
        if (f.frame < 1) return what + "frames count from 1";
        if (opt.frames >= 0 && f.frame > opt.frames)
            return what + "the run stops after frame " + std::to_string(opt.frames);
        if (const std::string why = why_unwritable(f.path); !why.empty()) return what + why;
        return "";
    };
    for (const FrameFile& f : opt.dumps)
        if (std::string e = check("--dump-state", f); !e.empty()) return e;
    for (const FrameFile& f : opt.screenshots)
        if (std::string e = check("--screenshot", f); !e.empty()) return e;
    return "";
}

RunSaveFolder::RunSaveFolder(const Options& opt, std::string* error) {
    if (!opt.save_dir.empty()) {
        path_ = opt.save_dir;
        return;
    }
    if (!opt.headless) {
        path_ = save_dir_from_environment();
        return;
    }
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "zwomp-run-XXXXXX").string();
    if (ec) pattern = "/tmp/zwomp-run-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then holds the real name. On failure path_
    // stays empty, which is what ok() tests.
    if (!::mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a save folder for this run in " + fs::path(pattern).parent_path().string();
        return;
    }
    path_ = pattern;
    // Set only once the folder exists, so the destructor never deletes a folder the user named.
    fresh_ = true;
}

RunSaveFolder::~RunSaveFolder() {
    std::error_code ec;
    if (fresh_) fs::remove_all(path_, ec);
}

std::string RunSaveFolder::describe() const {
    // The fresh folder's name changes from run to run, and the run's output should not.
    if (fresh_) return "saves: a fresh empty folder for this run only, removed at exit (--save-dir DIR keeps them)";
    return "saves: " + path_;
}

}  // namespace rt
