/*
 * Maps layer names to numbers and back with a short list of pairs, scanned from the front. The
 * constructor puts in the fixed names; addNames checks each entry against all those listed,
 * including ones just accepted from the same document, so no name or number occurs twice.
 */
#include "platform/core/layers.h"

namespace ph {

LayerTable::LayerTable()
    : names_{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}} {}

const LayerTable& LayerTable::builtin() {
    static const LayerTable table;
    return table;
}

void LayerTable::addNames(const JsonValue& doc, const std::string& file, std::vector<std::string>& errors) {
    auto fail = [&](int line, const std::string& problem) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + problem);
    };
    if (!doc.isObject()) {
        fail(doc.line, "expected an object of layer names, { \"Teacher\": 7 }");
        return;
    }
    for (auto& [name, v] : doc.members()) {
        if (name.empty()) {
            fail(v.line, "a layer name cannot be empty");
            continue;
        }
        // The range is checked before the cast to int below, so an oversized number never reaches
        // the conversion.
        if (!v.isInt() || v.asNumber() < 0 || v.asNumber() > 31) {
            fail(v.line, "layer \"" + name + "\": expected a layer number 0..31, got " + v.dump());
            continue;
        }
        int layer = int(v.asNumber());
        bool clash = false;
        for (auto& [n, l] : names_) {
            if (n == name) {
                fail(v.line, "layer name \"" + name + "\" is taken by layer " + std::to_string(l));
                clash = true;
            } else if (l == layer) {
                fail(v.line, "layer " + std::to_string(layer) + " is already named \"" + n + "\"");
                clash = true;
            }
            // One report per entry: { "Water": 5 } stops at Water, layer 4, and does not go on to
            // say that 5 is "UI".
            if (clash) break;
        }
        if (!clash) names_.emplace_back(name, layer);
    }
}

int LayerTable::find(std::string_view name) const {
    for (auto& [n, l] : names_)
        if (n == name) return l;
    return -1;
}

const std::string& LayerTable::name(int layer) const {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    for (auto& [n, l] : names_)
        if (l == layer) return n;
    return none;
}

std::vector<std::string> LayerTable::names() const {
    std::vector<std::string> out;
    for (auto& [n, l] : names_) out.push_back(n);
    return out;
}

}  // namespace ph
