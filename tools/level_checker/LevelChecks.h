#pragma once
// LevelChecks: proves the level records fair and solvable.
//
// Records and bundles: every record loads (LevelRecords: 1 to 4 layers, textures that exist, a roller colour
// per layer), every bundle entry names a record. The example, from the mask images: each layer keeps at
// least kMinOnTop of the print area on top; the item and the rollers in use differ pairwise by ΔE of at least
// kMinColorDistance; without paint order no two layers share a pixel (else a picture unlike the example
// clears); with paint order layer k + 1 lies over layer k, uncovered by higher layers, on at least
// kMinOrderShown of the print area (else painting them the other way round gives a picture just like the
// example that does not clear). Play, under each use-limit rule: the straight answer clears within every
// mask's limit; after any wrong first stroke, following the hint clears in at most one stroke per layer with
// no refill; under rule 2 the undo button draws attention exactly when strokes alone can no longer clear the
// level — after every stroke and, with undo of layers on, after every undo (the look taken on the count the
// wipe leaves). Undo of layers changes no stroke, so the first two hold for it on and off alike.
//
// Each finding names the level and the rule it breaks.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/LevelInfo.h"
#include "game/puzzle/LevelRecords.h"

namespace Corvane::Tools {

struct Finding {
    std::string level;
    std::string rule;
    std::string detail;
};

class LevelChecks {
public:
    // The rules, as findings name them.
    static constexpr std::string_view kRecord = "record";
    static constexpr std::string_view kBundle = "bundle";
    static constexpr std::string_view kMaskSize = "mask-size";
    static constexpr std::string_view kLayerShows = "layer-shows";
    static constexpr std::string_view kColorDistance = "colour-distance";
    static constexpr std::string_view kOverlapWithoutOrder = "overlap-without-order";
    static constexpr std::string_view kOrderShown = "order-shown";
    static constexpr std::string_view kStraightAnswer = "straight-answer";
    static constexpr std::string_view kHintRecovery = "hint-recovery";
    static constexpr std::string_view kUndoAttention = "undo-attention";

    static constexpr double kMinOnTop = 0.03;
    static constexpr double kMinOrderShown = 0.01;
    static constexpr double kMinColorDistance = 20.0;
    // A mask pixel takes paint from this alpha on (the paint shader's cut).
    static constexpr int kPaintAlpha = 128;

    // The records of a folder (every *.json, in natural name order), each read by LevelRecords::Parse; a
    // refused one is a finding of rule "record".
    struct Loaded {
        std::vector<std::shared_ptr<LevelInfo>> levels;
        std::vector<Finding> findings;
    };
    static Loaded LoadRecords(const std::filesystem::path& folder,
                              const LevelRecords::TextureLookup& textures);

    // Every entry of every bundle (*.txt) of `folder` names one of `levels`; the finding names the entry's
    // level and the bundle.
    static std::vector<Finding> CheckBundles(const std::filesystem::path& folder,
                                             const std::vector<std::shared_ptr<LevelInfo>>& levels);
    // The example and colour rules for one level.
    static std::vector<Finding> CheckPicture(const LevelInfo& level);
    // The play rules for one level.
    static std::vector<Finding> CheckPlay(const LevelInfo& level);

    // "level 12: order-shown: …"
    static std::string Describe(const Finding& finding);
};

}  // namespace Corvane::Tools
