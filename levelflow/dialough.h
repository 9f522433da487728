#pragma once
// The instruction bar of a prank level: the level controller hands it the level's
// instruction, and it types the text into its label one character per step, with a
// pause of game time after each (the default pause lasts until the next frame, so one
// character a frame). Typing is only for show: nothing waits for it, Play does not stop
// it, and it halts while the time scale is 0.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/label.h"

class Dialough : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    float TimePause = 0.0001f;       // s, >= 0: the wait after each typing step
    ph::Ref<ph::Label> DlgBar_Text;  // the label that shows Complete_Text; required

    // --- kept by the typing ------------------------------------------------
    std::string Complete_Text;       // the part typed so far (UTF-8)
    std::vector<int> CharText;       // the message as UTF-16 code units, one per character

    // --- operations ----------------------------------------------------------
    // Starts typing `messege` (UTF-8) and returns at once. A message still being typed
    // is dropped: the new one types alone from its first character.
    void ShowDlgBar(std::string messege);
    // The typing routine; only ShowDlgBar starts it.
    ph::Routine typeText();

    void checkContent(ph::ClassCheck& check) const;

private:
    ph::RoutineHandle typing_;
    int pendingHigh_ = -1;  // a high surrogate waiting for its low half
};
