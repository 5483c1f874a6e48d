#pragma once
// SkinTemplates: the packaged garments — item models in "Skins", preview models (on a hanger) in
// "SkinPreview" — as templates named "<id>_<garment>", so both folders enumerate in skin order. The icons
// in "SkinIcon" are drawn from the same table (game/scene/GarmentTable.inc) by tools/make_skin_icons.py.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Corvane {

class SkinTemplates {
public:
    // Registers every skin's item and preview template (again, if called twice).
    static void Register();
    // The template names, in skin order ("0_Tshirt", "1_Hoodie", …).
    static std::vector<std::string> Names();
    // Skin `id`'s silhouette in the model's plane (x right, y up; the play area's x and z once the item root
    // turns it flat); empty for an unknown id.
    static std::vector<glm::vec2> Outline(int id);
};

}  // namespace Corvane
