#pragma once
// LevelBundle: the order in which the player meets the levels, read from a packaged text resource
// "LevelBundles/<name>" with one level name per line. An entry containing "_Boss" marks a boss level
// ("12_Boss" plays level 12 as a boss). Bundles are immutable; they come from the static factories.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace easel {
class TextAsset;
class Template;
}  // namespace easel

namespace Corvane {

class LevelBundle {
public:
    // The resource folder of the bundle texts, and the bundle used by default and as the fallback.
    static constexpr std::string_view kResourceFolder = "LevelBundles/";
    static constexpr std::string_view kDefaultBundleName = "1119_v120_64_boss8";
    // The resource folder of the level templates.
    static constexpr std::string_view kLevelFolder = "Levels";
    // What marks a boss entry.
    static constexpr std::string_view kBossMark = "_Boss";

    static LevelBundle CreateByTextAsset(const easel::TextAsset& textAsset);
    // Lines split at "\r\n", "\n" or "\r" (mixed freely); empty lines dropped; lines are not trimmed.
    static LevelBundle CreateByCombinedText(std::string_view combinedText);
    // The default bundle; an empty bundle with an error line when its resource is missing or empty.
    static LevelBundle CreateByDefault();
    // Every level template under "Levels", in the order the resources list them; the default bundle when
    // there is none.
    static LevelBundle CreateByAll();

    // The packaged text of the bundle `bundleName` ("LevelBundles/" + name), or nullptr when there is no
    // such resource. Names go through the resource path rule, so "../x" or "/x" name nothing.
    static std::shared_ptr<const easel::TextAsset> LoadTextAsset(std::string_view bundleName);

    // The name at `index` modulo the count. A negative index logs an error and reads position 0; an empty
    // bundle logs an error and gives an empty name.
    std::string GetLevelName(std::int32_t index) const;
    const std::vector<std::string>& GetLevelNames() const { return _levelNames; }
    // The digits of the name at `index` as a decimal int32 ("12_Boss" → 12). False with id 0 when the name
    // has no digits or the number does not fit.
    bool TryGetIdFromLevelName(std::int32_t index, std::int32_t& id) const;
    // The level template "Levels/" + the name at `index`, or nullptr.
    std::shared_ptr<const easel::Template> LoadLevelPrefab(std::int32_t index) const;
    std::shared_ptr<const easel::Template> LoadLevelPrefab(std::string_view fileName) const;

private:
    explicit LevelBundle(std::vector<std::string> levelNames) : _levelNames(std::move(levelNames)) {}

    std::vector<std::string> _levelNames;  // play order; never changed after construction
};

}  // namespace Corvane
