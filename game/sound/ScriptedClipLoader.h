#pragma once
// ScriptedClipLoader: a ClipLoader for tests. It serves silent clips of given lengths (or any asset) by
// path, finishes loads at once or when told, and records what was loaded and unloaded — so tests of the
// sound manager need no files.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/sound/ClipLoader.h"

namespace Varnek::testing {

class ScriptedClipLoader final : public ClipLoader {
public:
    class Request final : public ClipLoadRequest {
    public:
        bool isDone() const override { return done; }
        const easel::LoadedResource& resource() const override { return loaded; }

        bool done = false;
        easel::LoadedResource loaded;
    };

    // A silent clip of `seconds` at `path`.
    void AddClip(const std::string& path, float seconds) {
        resources_[path] = std::shared_ptr<const easel::Asset>(easel::AudioClip::Silent(path, seconds));
    }
    void AddResource(const std::string& path, easel::LoadedResource resource) {
        resources_[path] = std::move(resource);
    }

    // While set, loads wait for Finish; otherwise they are done as soon as they start.
    bool holdLoads = false;
    // Finishes every waiting load of `path`.
    void Finish(const std::string& path) {
        for (const auto& [requestPath, request] : pending_)
            if (requestPath == path) Complete(*request, path);
    }

    std::shared_ptr<ClipLoadRequest> LoadAsync(const std::string& path) override {
        auto request = std::make_shared<Request>();
        requested.push_back(path);
        if (holdLoads) {
            pending_.emplace_back(path, request);
        } else {
            Complete(*request, path);
        }
        return request;
    }
    void Unload(const ClipLoadRequest& request) override {
        for (const auto& [path, resource] : resources_)
            if (resource == request.resource()) unloaded.push_back(path);
    }

    std::vector<std::string> requested;  // every load started, in order
    std::vector<std::string> unloaded;   // every resource let go of, in order

private:
    void Complete(Request& request, const std::string& path) {
        request.done = true;
        if (const auto it = resources_.find(path); it != resources_.end()) request.loaded = it->second;
    }

    std::map<std::string, easel::LoadedResource> resources_;
    std::vector<std::pair<std::string, std::shared_ptr<Request>>> pending_;
};

}  // namespace Varnek::testing
