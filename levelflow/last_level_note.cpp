/*
 * Swaps two objects by the saved level each time this component is enabled.
 */
#include "levelflow/last_level_note.h"

#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

void LastLevelNote::onEnable() {
    // The same test as Next's: past 13 there is no next level.
    const bool last = world().getInt(saved::Level) > 13;
    // Both are set on every enable, so neither keeps a stale state: level 13 shows Next, level 14
    // the note.
    if (Next) Next->setActive(!last);
    if (AllDone) AllDone->setActive(last);
}

void LastLevelNote::checkContent(ph::ClassCheck& check) const {
    if (!check.target("Next")) check.fail("Next", "is required: the Next button the note stands in for");
    if (!check.target("AllDone")) check.fail("AllDone", "is required: the note shown on the last level");
}

PH_COMPONENT(LastLevelNote, PH_FIELD(Next), PH_FIELD(AllDone), PH_CHECK(checkContent));
