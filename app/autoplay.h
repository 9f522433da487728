#pragma once
// The bot's plans: content/autoplay/levelN.json, one per prank level, a run script
// that plays the level with only what a player has (walking, aiming, clicking,
// waiting and looking). `prankhouse autoplay --level N` runs one; `prankhouse check`
// checks them all.
#include <filesystem>
#include <string>
#include <vector>

#include "levelflow/saved_keys.h"

namespace ph {
class SceneSource;
class World;
}

namespace autoplay {

constexpr int kLevels = saved::kLevelCount;  // a plan per prank level

// The plan file of `level` under the content folder.
std::filesystem::path planPath(const std::filesystem::path& contentDir, int level);

// Parses `text` (named `fileName` in messages) as a run script and refuses any step a
// player could not take (teleport, set, call, store, ...). Appends one
// "FILE:LINE: problem" line per fault; true when there is none.
bool checkPlan(const std::string& text, const std::string& fileName, const ph::SceneSource* source,
               std::vector<std::string>& errors);

// Checks every plan present in the content folder; appends its faults.
void checkPlans(const std::filesystem::path& contentDir, const ph::SceneSource* source,
                std::vector<std::string>& errors);

// After a plan's run: why the level it left failed (its time limit ran out, or a
// teacher caught the player), or empty when it did not. A failed level fails the run,
// whatever the plan's last steps made of it.
std::string levelFailure(ph::World& world);

}  // namespace autoplay
