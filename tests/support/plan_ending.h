#pragma once
// How a bot plan's run ended, read from its trace file: the last press before the
// complete panel, the frame time stopped, the completion sound, the teachers' clips,
// the watched lines, the store writes, the objects' states and the sounds played, each
// in trace order.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"

namespace ph::test {

struct PlanEnding {
    int lastPress = -1;  // frame of the last button click
    int frozen = -1;     // frame time stopped (the complete panel)
    bool completeSound = false;
    std::vector<std::string> clips;    // "object: clip", each teacher's clip lines in order
    std::map<std::string, int> shown;  // a watched expression's first true line, by expression
    std::map<std::string, int> raised;  // a watched count's last line above 0 before time stopped
    std::map<std::string, int> clipBegun;  // "object: clip", the frame of its first clip line
    std::vector<std::string> stores;   // "key=value", the value as JSON
    std::vector<std::string> states;   // "object: state"
    std::vector<std::string> sounds;   // clip names
};

inline PlanEnding planEndingOf(const std::string& trace) {
    PlanEnding e;
    for (size_t start = 0; start < trace.size();) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        JsonValue v;
        JsonError err;
        if (parseJson(std::string_view(trace).substr(start, end - start), v, err)) {
            const std::string event = v.find("event")->asString();
            const int frame = int(v.find("frame")->asNumber());
            if (event == "ui" && v.find("action")->asString() == "click" && e.frozen < 0) e.lastPress = frame;
            if (event == "timescale" && v.find("value")->asNumber() == 0 && e.frozen < 0) e.frozen = frame;
            if (event == "sound" && v.find("clip")->asString() == "sounds/Complete") e.completeSound = true;
            if (event == "watch" && v.find("value")->isBool() && v.find("value")->asBool())
                e.shown.emplace(v.find("expr")->asString(), frame);
            if (event == "watch" && v.find("value")->isNumber() && v.find("value")->asNumber() > 0 && e.frozen < 0)
                e.raised[v.find("expr")->asString()] = frame;
            if (event == "store")
                e.stores.push_back(v.find("key")->asString() + "=" + v.find("value")->dump());
            if (event == "state") e.states.push_back(v.find("path")->asString() + ": " + v.find("state")->asString());
            if (event == "sound") e.sounds.push_back(v.find("clip")->asString());
            if (event == "clip") {
                e.clips.push_back(v.find("path")->asString() + ": " + v.find("clip")->asString());
                e.clipBegun.emplace(e.clips.back(), frame);
            }
        }
        start = end + 1;
    }
    return e;
}

}  // namespace ph::test
