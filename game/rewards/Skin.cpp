/*
 * Loads the model and preview folders once, in the constructor, and then answers lookups by
 * position in those lists. Folders that are empty or differ in size are logged but do not stop
 * construction, so callers must be ready for a null template. The number parsed from a model's
 * name is kept beside the lists and plays no part in the lookups. SetState uses none of this: it
 * goes straight to the save data of the running container.
 */
#include "game/rewards/Skin.h"

#include "game/core/CoreServices.h"

#include <optional>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/text/ParseNumber.h"

namespace Corvane {
namespace {

constexpr std::string_view kSkinFolder = "Skins";
constexpr std::string_view kPreviewFolder = "SkinPreview";

std::vector<std::int32_t> ParseIds(const std::vector<std::shared_ptr<const easel::Template>>& models) {
    std::vector<std::int32_t> ids;
    ids.reserve(models.size());
    for (const auto& model : models) {
        const std::optional<std::int32_t> id = Skin::ParseId(model->name());
        // The entry keeps its place (its position is its skin id, and the other folders line up by
        // position); only the number from its name is missing.
        if (!id)
            easel::Debug::LogErrorf(
                "Skin: item model \"{}\" (skin {}) does not start with a skin number; its id is -1",
                model->name(), ids.size());
        // With models named "12_a", "hat" and "7_b" the result is 12, -1, 7.
        ids.push_back(id.value_or(-1));
    }
    return ids;
}

std::shared_ptr<const easel::Template> At(const std::vector<std::shared_ptr<const easel::Template>>& list,
                                          int id, std::string_view operation, std::string_view folder) {
    // The sign is tested before the cast, because a negative id would turn into a huge unsigned
    // value. The two lists are checked separately, so an id can have a model and still lack a
    // preview.
    if (id >= 0 && static_cast<std::size_t>(id) < list.size()) return list[static_cast<std::size_t>(id)];
    easel::Debug::LogErrorf("Skin.{}: no skin {} (\"{}\" holds {})", operation, id, folder, list.size());
    return nullptr;
}

}  // namespace

// _ids is built from _skinModels, so _skinModels has to stay declared before it: members are
// initialised in the order of their declaration.
Skin::Skin()
    : _skinModels(easel::Resources::LoadAll<easel::Template>(kSkinFolder)),
      _previewModels(easel::Resources::LoadAll<easel::Template>(kPreviewFolder)),
      _ids(ParseIds(_skinModels)) {
    if (_skinModels.empty()) easel::Debug::LogErrorf("Skin: no item models in \"{}\"", kSkinFolder);
    if (_previewModels.size() != _skinModels.size())
        easel::Debug::LogErrorf("Skin: \"{}\" holds {} item models but \"{}\" holds {} previews", kSkinFolder,
                                _skinModels.size(), kPreviewFolder, _previewModels.size());
}

std::shared_ptr<const easel::Template> Skin::GetSkinObject(int id) const {
    return At(_skinModels, id, "GetSkinObject", kSkinFolder);
}

std::shared_ptr<const easel::Template> Skin::GetPreviewObject(int id) const {
    return At(_previewModels, id, "GetPreviewObject", kPreviewFolder);
}

std::optional<std::int32_t> Skin::ParseId(std::string_view name) {
    // "12_red" gives "12". In a name without "_" find returns npos, and substr then takes the
    // whole name, so "7" gives "7".
    const std::string_view number = name.substr(0, name.find('_'));
    // Digits only: a negative number must not pass for an id.
    return easel::text::ParseNumber<std::int32_t>(number, {.minus = false});
}

std::string ToString(Skin::state s) {
    switch (s) {
        case Skin::state::NotShow:
            return "NotShow";
        case Skin::state::Select:
            return "Select";
        case Skin::state::NotSelect:
            return "NotSelect";
        case Skin::state::Lock:
            return "Lock";
    }
    // Reached when a stored integer matches no enumerator: the value 9 prints as "9".
    return std::to_string(static_cast<std::int32_t>(s));
}

void Skin::SetState(int id, state s) {
    CoreServices* core = CoreServices::instance();
    if (!core) {
        easel::Debug::LogError(fmt::format("Skin.SetState({}, {}): no save data yet", id, ToString(s)));
        return;
    }
    // Changes the record in memory only; the caller decides when to call Save.
    core->saveData().SetSkinState(id, s);
}

}  // namespace Corvane
