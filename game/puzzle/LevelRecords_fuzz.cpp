// Level records are data files that anyone adding a level edits by hand: any bytes must either be refused
// with a reason or give a record that keeps the level's invariants (1 to 4 layers, each with a texture,
// enough colours, a limit that is not negative, the file's name), and a second copy is refused as a repeated
// name.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "game/puzzle/LevelRecords.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const Corvane::LevelRecords::TextureLookup& Textures() {
    static const auto* textures = [] {
        auto* map = new std::map<std::string, std::shared_ptr<const easel::Texture>>();
        for (const char* path : {"Masks/a", "Masks/b", "Masks/c", "Masks/d", "Masks/e"})
            (*map)[path] = std::make_shared<easel::Texture>(path, 1, 1, std::vector<std::uint8_t>(4, 255));
        return map;
    }();
    static const Corvane::LevelRecords::TextureLookup lookup =
        [](const std::string& path) -> std::shared_ptr<const easel::Texture> {
        const auto it = textures->find(path);
        return it == textures->end() ? nullptr : it->second;
    };
    return lookup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        easel::Debug::SetEcho(false);
        return true;
    }();
    (void)quiet;

    const Corvane::LevelRecords::Source source{"7", std::string(reinterpret_cast<const char*>(data), size)};
    const auto parsed = Corvane::LevelRecords::Parse(source, Textures());
    if (!parsed) {
        Check(!parsed.error().message.empty());
        return 0;
    }
    const Corvane::LevelInfo& info = *parsed.value();
    Check(info.Name == "7");
    Check(!info.maskTextures.empty() && info.maskTextures.size() <= Corvane::LevelRecords::kMaxLayers);
    for (const auto& texture : info.maskTextures) Check(texture != nullptr);
    Check(info.rollerColors.size() >= info.maskTextures.size());
    Check(info.LimitMaskCount >= 0);

    const auto both = Corvane::LevelRecords::Load({source, source}, Textures());
    Check(both->levelInfos.size() == 1);
    return 0;
}
