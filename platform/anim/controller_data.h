#pragma once
// An animation controller as content: bool, float and trigger parameters by name, one
// layer of states, each with a clip, float curves and transitions, and the state it
// starts in. Read from a `.controller.json` file (docs/scene-format.md) or made in code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset_check.h"

namespace ph {

enum class ParamType : uint8_t { Bool, Float, Trigger };
const char* paramTypeName(ParamType t);  // "bool", "float", "trigger"

struct ParamDecl {
    std::string name;
    ParamType type = ParamType::Bool;
    float initial = 0;  // a float's value, a bool's 0 or 1; triggers start clear
    int line = 0;
};

enum class ConditionKind : uint8_t {
    IsTrue,   // a bool is on
    IsFalse,  // a bool is off
    Above,    // a float is above the threshold
    Below,    // a float is below it
    Set,      // a trigger is set (the transition that fires clears it)
};

struct Condition {
    int parameter = 0;  // index in ControllerData::parameters
    ConditionKind kind = ConditionKind::IsTrue;
    float threshold = 0;
};

struct Transition {
    int to = 0;                        // index in ControllerData::states
    std::vector<Condition> conditions; // all must hold
    float duration = 0;                // s of blend, >= 0; 0 switches at once
    float exitTime = -1;               // s of state time before it may fire; < 0: any time
    int line = 0;
};

// A float parameter written from a curve each step the state plays: over the state's
// clip time, or over another float parameter's value.
struct FloatCurve {
    int parameter = 0;         // the float parameter written
    int over = -1;             // the float parameter read; -1: the clip time (s)
    std::vector<float> at;     // strictly ascending
    std::vector<float> values; // one per `at`
    int line = 0;

    // Linear between keys, the end values outside them. `cursor` as for clip tracks.
    float sample(float x, uint32_t& cursor) const;
};

struct ControllerState {
    std::string name;
    const Asset* clip = nullptr;  // an animation clip; null: a state that poses nothing
    std::vector<FloatCurve> curves;
    std::vector<Transition> transitions;  // tried in order
    int line = 0;
};

struct ControllerData {
    std::string file;
    std::vector<ParamDecl> parameters;
    std::vector<ControllerState> states;  // at least one
    std::vector<Transition> anyState;     // tried before the current state's own
    int defaultState = 0;

    int parameterIndex(std::string_view name) const;  // -1 when undeclared
    int stateIndex(std::string_view name) const;
};

// Reads a controller file's text; `resolve` finds the clips its states name. Each
// fault is one line "FILE:LINE: problem"; false (and `out` untouched) when there is any.
bool parseController(std::string_view text, const std::string& file, const AssetResolver& resolve, ControllerData& out,
                     std::vector<std::string>& errors);

}  // namespace ph
