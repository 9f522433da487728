#pragma once
// What a figure is posed from: a component on the same object that names the clip or
// state it shows now (a clip player's clip, an animation controller's state). The
// Figure (figure.h) asks it every motion step and whenever it is drawn, so a change
// made at any point of a frame shows in that frame.
#include <string>

namespace ph {

class PoseSource {
public:
    virtual ~PoseSource() = default;
    // The clip or state shown now; "" when there is none yet.
    virtual const std::string& poseName() const = 0;
};

}  // namespace ph
