#pragma once
// The content check of a class whose static instance names the last one to wake: a
// second one in a scene would take the first one's place unseen.
#include "platform/content/class_check.h"

namespace frontend {

void checkOnePerScene(ph::ClassCheck& check);

}  // namespace frontend
