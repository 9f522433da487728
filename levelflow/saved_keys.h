#pragma once
// The saved keys: every integer the game keeps in the persistent store. Each is a
// 32-bit signed value read with a default of 0 (a key never written reads 0); none is
// ever deleted, and the game never asks the store to flush.
//
//   "Level"  the prank level to play, 0..14          written by the menu and Next
//   "unlock" levels 0..unlock are open in level select  raised by Next
//   "PP"     1 once the privacy notice was accepted
//   "sound_on", "music_on"  1 on, 0 off; written as 1 on the first run
//   "maindoorunlock" 0 locked, 1 key taken, 2 door opened or a level completed
//   "bathroomdoorunlock", "Hammer", "lighter"  1 once that item was taken; never reset
//   "Gas"    1 once the gas was taken in this level; 0 at every prank level's start
#include <climits>

namespace saved {

inline constexpr const char* Level = "Level";
inline constexpr const char* unlock = "unlock";
inline constexpr const char* PP = "PP";
inline constexpr const char* sound_on = "sound_on";
inline constexpr const char* music_on = "music_on";
inline constexpr const char* maindoorunlock = "maindoorunlock";
inline constexpr const char* bathroomdoorunlock = "bathroomdoorunlock";
inline constexpr const char* Hammer = "Hammer";
inline constexpr const char* lighter = "lighter";
inline constexpr const char* Gas = "Gas";

// The prank levels are 0..kLevelCount-1; any other "Level" is the empty level.
inline constexpr int kLevelCount = 15;
inline bool isPrankLevel(int level) { return level >= 0 && level < kLevelCount; }

// n + 1, held at the largest value: a store raised that far stays there rather than
// wrapping to a negative count.
inline int plusOne(int n) { return n == INT_MAX ? n : n + 1; }

}  // namespace saved
