#pragma once
// A breakdown of the launch, for measuring where the time to the first frame goes.
// With PH_STARTUP_TIMES set (any value), each mark prints to stderr the ms since the
// process started (from /proc) and since the previous mark. Off, a mark is one test.
namespace ph {

void startupMark(const char* what);

}  // namespace ph
