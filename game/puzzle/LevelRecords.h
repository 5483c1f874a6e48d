#pragma once
// LevelRecords: the level records "Levels/<name>.json" read into one LevelInfoData, and a level template
// "Levels/<name>" registered for each record (what LevelBundle::CreateByAll and LoadLevelPrefab see).
//
// A record is one JSON object with exactly these members:
//   {"Name": "12", "TshirtColor": "#RRGGBBAA", "maskTextures": ["Masks/stripe_h_3", …],
//    "rollerColors": ["#RRGGBBAA", …], "IsConsiderOrder": false, "LimitMaskCount": 2}
// Colours are "#RRGGBB" or "#RRGGBBAA"; the name is the file's name. A record is refused, with an error line
// naming it and the reason, when it is not such an object (malformed JSON, a missing, unknown or mistyped
// member), has 0 or more than 4 layers, fewer roller colours than layers, a texture that does not load, a
// bad colour, a negative limit, or a name already taken by an earlier record. Refused records are skipped;
// the others load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "game/puzzle/LevelInfo.h"
#include "game/puzzle/LevelInfoData.h"

namespace easel {
class SceneObject;
class Texture;
}  // namespace easel

namespace Corvane {

class LevelRecords {
public:
    // The resource folder of the records and of the level templates.
    static constexpr std::string_view kFolder = "Levels";
    static constexpr std::size_t kMaxLayers = 4;

    // Finds a mask texture by resource path ("Masks/stripe_h_3"); nullptr when there is none.
    using TextureLookup = std::function<std::shared_ptr<const easel::Texture>(const std::string& path)>;
    // Builds the scene object of a level template from its record (at the scene root). The default makes an
    // empty object named after the level; the scene passes one that adds the level component.
    using LevelFactory = std::function<easel::SceneObject*(const std::shared_ptr<LevelInfo>& info)>;

    // One record's source: the name it is filed under and its JSON text.
    struct Source {
        std::string name;
        std::string text;
    };

    // Textures through easel::Resources (the .png loader is registered on first use).
    static TextureLookup ResourceTextures();

    // Reads one record. The error's message is the reason alone ("5 layers; a level has 1 to 4").
    static easel::Result<std::shared_ptr<LevelInfo>> Parse(const Source& source,
                                                           const TextureLookup& textures);
    // Reads the records in order, logging one error line per refused record ("level record "Levels/12"
    // refused: …") and skipping it; a repeated name is refused for every record after the first.
    static std::shared_ptr<LevelInfoData> Load(const std::vector<Source>& sources,
                                               const TextureLookup& textures);
    // Every record in the resource folder "Levels", in natural name order ("2" before "10"). Files that are
    // not JSON at all are reported by Resources and skipped.
    static std::shared_ptr<LevelInfoData> LoadAll();

    // Registers the template "Levels/<Name>" for every record of `data` (replacing one of the same path).
    // Building one calls `factory` with the record, or makes an empty object named after the level.
    static void RegisterTemplates(const LevelInfoData& data, LevelFactory factory = {});

    // LoadAll, then RegisterTemplates with `factory`; returns the records.
    static std::shared_ptr<LevelInfoData> LoadAndRegister(LevelFactory factory = {});
};

}  // namespace Corvane
