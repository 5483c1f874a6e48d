#include "game/sound/ResourcesClipLoader.h"

#include <variant>

#include "engine/resources/Resources.h"

namespace Varnek {
namespace {

// The engine's request seen through the cache's interface.
class EngineRequest final : public ClipLoadRequest {
public:
    explicit EngineRequest(std::shared_ptr<easel::ResourceRequest> request) : request_(std::move(request)) {}

    bool isDone() const override { return request_->isDone(); }
    const easel::LoadedResource& resource() const override { return request_->asset(); }

private:
    std::shared_ptr<easel::ResourceRequest> request_;
};

}  // namespace

std::shared_ptr<ClipLoadRequest> ResourcesClipLoader::LoadAsync(const std::string& path) {
    return std::make_shared<EngineRequest>(easel::Resources::LoadAsync(path));
}

void ResourcesClipLoader::Unload(const ClipLoadRequest& request) {
    // Templates are registered, not cached: only file assets have something to unload.
    if (const auto* asset = std::get_if<std::shared_ptr<const easel::Asset>>(&request.resource()))
        easel::Resources::UnloadAsset(*asset);
}

}  // namespace Varnek
