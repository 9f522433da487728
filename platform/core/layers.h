#pragma once
// Layers: 32 numbered groups of objects that ray queries and contacts filter by. The
// layer table names them (name <-> number); a LayerMask picks a set of them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/json.h"

namespace ph {

inline constexpr int kLayerCount = 32;  // layers are 0..31

// Layer names: the engine's fixed ones (0 "Default", 1 "TransparentFX", 2 "Ignore
// Raycast", 4 "Water", 5 "UI") and those a content/layers.json adds. The world reaches
// the one of its content through World::layers().
class LayerTable {
public:
    LayerTable();
    // The fixed names alone: the table of a world without content.
    static const LayerTable& builtin();

    // Adds the names of a layers document, { "Teacher": 7, "Stone": 10 }. A name must be
    // new, its layer within 0..31 and not named yet. Errors are "FILE:LINE: problem".
    void addNames(const JsonValue& doc, const std::string& file, std::vector<std::string>& errors);

    int find(std::string_view name) const;  // -1 when unknown
    const std::string& name(int layer) const;  // "" when the layer has no name
    std::vector<std::string> names() const;

private:
    std::vector<std::pair<std::string, int>> names_;
};

// A set of layers, as a field of a component (a ray's mask, the layers a trigger
// reports). The class gives the default: `LayerMask hits = LayerMask::allBut({2});`.
// Scene files write a list of layer names or numbers; a script reads a list of numbers.
struct LayerMask {
    uint32_t bits = 0;  // bit n: layer n

    static constexpr LayerMask none() { return {}; }
    static constexpr LayerMask all() { return {0xffffffffu}; }
    static constexpr LayerMask of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers) m.bits |= bit(l);
        return m;
    }
    static constexpr LayerMask allBut(std::initializer_list<int> layers) { return {~of(layers).bits}; }

    constexpr bool contains(int layer) const { return (bits & bit(layer)) != 0; }
    constexpr void add(int layer) { bits |= bit(layer); }
    constexpr void remove(int layer) { bits &= ~bit(layer); }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    // Layers outside 0..31 are in no mask.
    static constexpr uint32_t bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
};

}  // namespace ph
