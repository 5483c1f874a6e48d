#pragma once
// CompleteLabelTemplate: the label that pops when a level is cleared — a rounded ribbon with the word in the
// player's language. No text key exists for it, so each language has its own object under a
// LocalizeSwitcher (the Japanese, English and Chinese words, each in its language's bold face).
namespace easel {
class SceneObject;
}

namespace Corvane {

class CompleteLabelTemplate {
public:
    // Above the HUD, below the overlays.
    static constexpr int kSortingOrder = 20;
    static constexpr const char* kJapanese = "クリア！";
    static constexpr const char* kEnglish = "Complete!";
    static constexpr const char* kChinese = "完成！";

    // Builds the label's canvas at the scene root and returns the label (hidden; the game manager shows and
    // scales it).
    static easel::SceneObject* Build();
};

}  // namespace Corvane
