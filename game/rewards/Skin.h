#pragma once
// Skin: the catalogue of item skins — the item-model templates of the folder "Skins", the preview templates
// of "SkinPreview" (matched by position) and the number each item model's name starts with.
//
// A skin's id is its position in the folder's enumeration; the same position indexes the skin states of the
// save data and the icons of "SkinIcon". The catalogue holds only templates and ids: whoever needs one
// builds it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Templates.h"

namespace Corvane {

class Skin {
public:
    // Stored per skin in the save data as its integer value.
    enum class state : std::int32_t {
        NotShow = 0,    // not revealed yet (every skin starts here)
        Select = 1,     // revealed, owned and worn
        NotSelect = 2,  // revealed and owned, not worn
        Lock = 3,       // revealed, not owned; a rewarded ad unlocks it
    };

    // Loads both folders and parses the ids.
    Skin();

    // Item-model / preview template of skin `id`, or null (with an error line) for an id outside the list.
    std::shared_ptr<const easel::Template> GetSkinObject(int id) const;
    std::shared_ptr<const easel::Template> GetPreviewObject(int id) const;
    // One per item model: the number its name starts with, -1 where the name has none.
    const std::vector<std::int32_t>& GetIds() const { return _ids; }

    // Sets a skin's state in the running save data (the container's record).
    static void SetState(int id, state s);

    // The decimal number before a name's first "_" (the whole name without one); none unless that part is
    // all digits and fits 32 bits.
    static std::optional<std::int32_t> ParseId(std::string_view name);

private:
    std::vector<std::shared_ptr<const easel::Template>> _skinModels;
    std::vector<std::shared_ptr<const easel::Template>> _previewModels;
    std::vector<std::int32_t> _ids;
};

// The member's name ("NotShow", …) as log lines print a state; the number for a value outside the enum.
std::string ToString(Skin::state s);

}  // namespace Corvane
