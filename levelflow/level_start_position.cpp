/*
 * Moves the player once, at start, to the table point picked by the saved level number.
 */
#include "levelflow/level_start_position.h"

#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

const ph::Vec3 LevelStartPosition::kStartPoints[10] = {
    {29.32f, 2.29f, -32.66f},   // 0
    {-65.79f, 1.460734f, -6.06f},
    {-1254.04f, -690.29f, 82.2f},
    {2.68f, 3.65f, 17.67f},
    {-34.7f, 0.5f, 75.28f},
    {-17.8f, 1.06f, 101.29f},   // 5
    {-17.8f, 1.06f, 59.86f},
    {-116, 1.06f, -33},
    {-101.2f, 2.29f, 56.8f},
    {-114.8f, 2.29f, 15.3f},    // 9
};

void LevelStartPosition::start() {
    const int level = world().getInt(saved::Level);
    // The table has ten entries, so this test also bounds the index: level 9 reads the last point,
    // x -114.8. If points are added, the literal 10 here has to grow with the array.
    if (level >= 0 && level < 10) Player->setPosition(kStartPoints[level]);
}

void LevelStartPosition::checkContent(ph::ClassCheck& check) const {
    if (!check.target("Player")) check.fail("Player", "is required: the player put at the level's start point");
}

PH_COMPONENT(LevelStartPosition, PH_FIELD(Player), PH_CHECK(checkContent));
