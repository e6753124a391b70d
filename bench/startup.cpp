// Start to first frame, and resident memory, of the real program: runs `zwomp --headless` for one
// frame and for a longer run, a number of times each, and reports the median wall time and the
// largest resident set seen.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    double ms;
    long max_rss_kb;
};

Sample run_once(const std::string& exe, const std::vector<std::string>& args) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return {ms, ru.ru_maxrss};
}

void report(const char* what, const std::string& exe, const std::vector<std::string>& args, int runs) {
    std::vector<double> times;
    long rss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample s = run_once(exe, args);
        times.push_back(s.ms);
        rss = std::max(rss, s.max_rss_kb);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f ms (min %.1f, max %.1f), max resident %.1f MB\n", what, times[times.size() / 2],
                times.front(), times.back(), rss / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string exe = argc > 1 ? argv[1] : "";
    if (exe.empty()) {
        const std::string self = argv[0];
        exe = self.substr(0, self.rfind('/') + 1) + "zwomp";
    }
    const std::string save = "/tmp/zwomp-bench-startup-" + std::to_string(getpid());
    report("start to first frame (headless)", exe, {"--headless", "--frames", "1", "--save-dir", save}, 21);
    report("3000 frames headless", exe, {"--headless", "--frames", "3000", "--save-dir", save}, 3);
    std::system(("rm -rf " + save).c_str());
    return 0;
}
