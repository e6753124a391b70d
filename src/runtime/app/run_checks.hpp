#pragma once
// What the runner settles before the first frame: whether the files a run names can be used, and
// which save folder it plays with.
#include <string>

#include "runtime/app/options.hpp"

namespace rt {

// "" when the art folder and the dump and screenshot files the options name can be used; else
// one line naming the first that cannot: an art folder that does not exist, a dump or screenshot
// that cannot be written or whose frame the run never reaches. (The scripts say for themselves
// when they cannot be read.)
std::string check_run_files(const Options& opt);

// The save folder of a run. A headless run without --save-dir gets a fresh empty folder of its
// own, removed when the run ends, so that it depends on its seed and input alone and never reads
// or rewrites the player's saves; a window run uses the player's folder.
class RunSaveFolder {
public:
    RunSaveFolder(const Options& opt, std::string* error);
    ~RunSaveFolder();
    RunSaveFolder(const RunSaveFolder&) = delete;
    RunSaveFolder& operator=(const RunSaveFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The one start-up line that says where the saves are.
    std::string describe() const;

private:
    std::string path_;
    bool fresh_ = false;
};

}  // namespace rt
