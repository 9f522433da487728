#pragma once
// The content checks a clip gets from the component that plays it: what it names on
// the object it is placed on.
#include <string_view>

namespace ph {

class ClassCheck;
struct Asset;

// Every track of `clip` names an object below the placed object (or the object itself),
// and every event an operation without arguments of one of its components. Faults are
// reported at `where` (the field naming the clip), with the clip file's line; `context`
// says which use of the clip it is ("state \"Open\"", or empty). A clip whose file had
// faults of its own is skipped: those were reported when the content opened.
void checkClipOnObject(ClassCheck& check, std::string_view where, const Asset* clip, std::string_view context);

}  // namespace ph
