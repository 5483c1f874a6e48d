#pragma once
// SoundManager::ClipManager: the clip cache. Load starts an asynchronous load the first time a name is
// requested and ranks clips by how recently they were requested; Update takes finished loads and, while the
// cache holds more than its size, unloads the least recently requested clips that no channel holds.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/sound/Clip.h"
#include "game/sound/ClipLoader.h"
#include "game/sound/SoundManager.h"

namespace Varnek {

class SoundManager::ClipManager {
public:
    // `rootPath` empty, or a folder put in front of every name; `loader` must not be null.
    ClipManager(std::string_view rootPath, int cacheSize, std::shared_ptr<ClipLoader> loader);
    ClipManager(const ClipManager&) = delete;
    ClipManager& operator=(const ClipManager&) = delete;

    int Count() const { return static_cast<int>(clips.size()); }
    int CacheSize() const { return cacheSize; }
    const std::string& RootPath() const { return rootPath; }

    // The cached clip of `name` (now the most recently requested), or a new one whose load has started.
    std::shared_ptr<Clip> Load(std::string_view name);
    // The cached clip of `name`, or null; does not change the ranking.
    const Clip* Find(std::string_view name) const;
    // The cached names, most recently requested first.
    std::vector<std::string> RankedNames() const;

    void Update();
    void UnloadUnused();
    // Drops one reference on `name`; unloads it when none is left and it is not loading. False when the
    // name is not cached.
    bool TryUnload(std::string_view name);
    // The clip's length, or 0 when it is not cached (or not loaded).
    float GetClipLength(std::string_view name) const;
    // Unloads every clip and forgets both tables.
    void Dispose();

private:
    void Unload(Clip& clip);
    bool Evictable(const Clip& clip) const { return !clip.Referenced() && !clip.Loading(); }

    std::map<std::string, std::shared_ptr<Clip>, std::less<>> clips;
    std::list<Clip*> rankedClips;  // most recently requested first; the map owns the clips
    int cacheSize;
    std::string rootPath;  // empty, or the root followed by "/"
    std::shared_ptr<ClipLoader> loader_;
};

}  // namespace Varnek
