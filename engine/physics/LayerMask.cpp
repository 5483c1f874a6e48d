/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks.
 * Lookups scan that table, GetMask builds on NameToLayer, and SetLayerName writes a slot after its
 * refusals have passed, which keeps non-empty names unique. The table has no lock, and a rename
 * affects later lookups but not masks already built.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace easel {
namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltInNames() {
    Names names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first use, so static initialisers in other files can already look names up.
Names& LayerNames() {
    static Names names = BuiltInNames();
    return names;
}

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

bool IsBuiltIn(int layer) {
    return !BuiltInNames()[static_cast<std::size_t>(layer)].empty();
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings; without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const Names& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return InRange(layer) ? LayerNames()[static_cast<std::size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarning(fmt::format("LayerMask.GetMask: no layer is named '{}'", name));
            continue;
        }
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::Contains(int mask, int layer) {
    // The range test must come first: shifting by a negative count or by 32 is undefined.
    return InRange(layer) && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!InRange(layer)) {
        Debug::LogError(
            fmt::format("LayerMask.SetLayerName: layer {} is out of range 0..{}", layer, kLayerCount - 1));
        return;
    }
    Names& names = LayerNames();
    std::string& slot = names[static_cast<std::size_t>(layer)];
    // Tested before the built-in check, so naming layer 5 "UI" again passes silently.
    if (slot == name) return;
    if (IsBuiltIn(layer)) {
        Debug::LogError(fmt::format("LayerMask.SetLayerName: layer {} is the built-in '{}'", layer, slot));
        return;
    }
    // An empty name yields -1 here, which is what lets a layer be unnamed.
    if (const int other = NameToLayer(name); other >= 0) {
        Debug::LogError(fmt::format("LayerMask.SetLayerName: '{}' already names layer {}", name, other));
        return;
    }
    slot = std::move(name);
}

void LayerMask::ResetLayerNames() {
    LayerNames() = BuiltInNames();
}

}  // namespace easel
