#include "platform/core/startup_times.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ph {

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// ms of the boot clock at which this process was started; the first mark's time when
// /proc cannot say.
double processStartMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return nowMs();
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    for (int i = 3; i < 22 && fields >> f; ++i) {}  // field 22: start time, in clock ticks
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return nowMs();
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

void startupMark(const char* what) {
    static const bool on = std::getenv("PH_STARTUP_TIMES") != nullptr;
    if (!on) return;
    static const double start = processStartMs();
    static double last = start;
    const double now = nowMs();
    std::fprintf(stderr, "startup: %-28s %7.1f ms (+%.1f)\n", what, now - start, now - last);
    last = now;
}

}  // namespace ph
