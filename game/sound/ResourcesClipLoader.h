#pragma once
// ResourcesClipLoader: loads clips through easel::Resources::LoadAsync and unloads them from its cache.
#include "game/sound/ClipLoader.h"

namespace Varnek {

class ResourcesClipLoader final : public ClipLoader {
public:
    std::shared_ptr<ClipLoadRequest> LoadAsync(const std::string& path) override;
    void Unload(const ClipLoadRequest& request) override;
};

}  // namespace Varnek
