#pragma once
// Under AddressSanitizer the leak check at exit reports what the system's graphics
// stack keeps for its lifetime (the Mesa driver, D-Bus, Xlib), and it cannot name a
// driver that was unloaded by then. pinLoadedLibraries() keeps every library loaded
// so far in memory to the end, so those reports carry the library's name and the
// suppressions in sanitizer_support.cpp apply; it does nothing in other builds.
namespace ph {

void pinLoadedLibraries();

}  // namespace ph
