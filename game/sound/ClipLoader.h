#pragma once
// ClipLoader: how the clip cache reaches packaged resources. The game uses ResourcesClipLoader (the engine's
// asynchronous resource loads); tests script their own so they need no files.
#include <memory>
#include <string>

#include "game/sound/ClipLoadRequest.h"

namespace Varnek {

class ClipLoader {
public:
    virtual ~ClipLoader() = default;

    // Starts loading whatever resource is at `path`; the request is polled until done.
    virtual std::shared_ptr<ClipLoadRequest> LoadAsync(const std::string& path) = 0;
    // Lets go of what a finished request loaded (holders of the asset keep it).
    virtual void Unload(const ClipLoadRequest& request) = 0;

protected:
    ClipLoader() = default;
};

}  // namespace Varnek
