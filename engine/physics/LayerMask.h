#pragma once
// LayerMask: the 32 named render/physics layers and masks made of them (bit i = layer i). Layers 0
// "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the game names the
// others at start-up (SetLayerName(8, "Mask")).
#include <initializer_list>
#include <string>
#include <string_view>

namespace easel {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = ~0;

    // Index of the layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // Name of a layer; empty for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Whether `layer` is in `mask` (never for an out-of-range layer).
    static bool Contains(int mask, int layer);

    // Names (or, with an empty name, unnames) a layer. Refused with an error log: an index out of range, a
    // built-in layer, or a name another layer already has.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

}  // namespace easel
