/*
 * Keeps clips in two tables that must change together: a map that owns them by name and a list of
 * plain pointers in order of latest request. Load adds to both or moves a hit to the front, Update
 * settles finished loads and then trims from the back, and Unload removes from both before
 * disposing. The count may stay above the size while the surplus clips are loading or referenced.
 */
#include "game/sound/ClipManager.h"

#include <cassert>

namespace Varnek {
namespace {

// Trailing slashes become exactly one: "Sounds" and "Sounds//" both give "Sounds/", while "" and
// "/" give no prefix.
std::string RootPathOf(std::string_view root) {
    while (!root.empty() && root.back() == '/') root.remove_suffix(1);
    return root.empty() ? std::string() : std::string(root) + "/";
}

}  // namespace

SoundManager::ClipManager::ClipManager(std::string_view rootPath, int cacheSize,
                                       std::shared_ptr<ClipLoader> loader)
    : cacheSize(cacheSize < 0 ? 0 : cacheSize), rootPath(RootPathOf(rootPath)), loader_(std::move(loader)) {
    assert(loader_);
}

std::shared_ptr<SoundManager::Clip> SoundManager::ClipManager::Load(std::string_view name) {
    if (auto it = clips.find(name); it != clips.end()) {
        Clip& clip = *it->second;
        // Splicing relinks the node instead of making a new one, so the iterator kept in ListNode
        // stays valid.
        rankedClips.splice(rankedClips.begin(), rankedClips, clip.ListNode);
        return it->second;
    }
    auto clip = std::make_shared<Clip>(loader_->LoadAsync(rootPath + std::string(name)), std::string(name));
    rankedClips.push_front(clip.get());
    clip->ListNode = rankedClips.begin();
    clips.emplace(std::string(name), clip);
    return clip;
}

const SoundManager::Clip* SoundManager::ClipManager::Find(std::string_view name) const {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundManager::ClipManager::RankedNames() const {
    std::vector<std::string> names;
    names.reserve(rankedClips.size());
    for (const Clip* clip : rankedClips) names.push_back(clip->Name);
    return names;
}

void SoundManager::ClipManager::Update() {
    // Loads are settled before the trimming, so a clip that finishes or fails in this update can
    // already be evicted by it.
    for (Clip* clip : rankedClips) clip->CompleteLoad();
    // From the least recently requested towards the front, until the cache is back within its size.
    for (auto it = rankedClips.end(); it != rankedClips.begin() && Count() > cacheSize;) {
        --it;
        Clip& clip = **it;
        if (!Evictable(clip)) continue;
        ++it;  // Unload erases the node; carry on from its successor's position
        Unload(clip);
    }
}

void SoundManager::ClipManager::UnloadUnused() {
    for (auto it = rankedClips.begin(); it != rankedClips.end();) {
        Clip& clip = **it;
        // Stepped on before the unload, which erases the clip's node and would leave an iterator
        // on it invalid.
        ++it;
        if (Evictable(clip)) Unload(clip);
    }
}

bool SoundManager::ClipManager::TryUnload(std::string_view name) {
    const auto it = clips.find(name);
    if (it == clips.end()) return false;
    Clip& clip = *it->second;
    clip.ReleaseReference();
    // A clip kept here because it is loading can go in a later Update or UnloadUnused, once its
    // load has ended.
    if (!clip.Referenced() && !clip.Loading()) Unload(clip);
    return true;
}

float SoundManager::ClipManager::GetClipLength(std::string_view name) const {
    const Clip* clip = Find(name);
    return clip ? clip->Length() : 0.f;
}

void SoundManager::ClipManager::Dispose() {
    // References do not hold a clip back here, and the clips are disposed before the map that owns
    // them is cleared.
    for (Clip* clip : rankedClips) clip->Dispose(*loader_);
    rankedClips.clear();
    clips.clear();
}

void SoundManager::ClipManager::Unload(Clip& clip) {
    // Keep the clip alive until it is disposed: the map entry may be its last owner.
    const auto it = clips.find(clip.Name);
    assert(it != clips.end());
    const std::shared_ptr<Clip> keep = it->second;
    rankedClips.erase(clip.ListNode);
    clips.erase(it);
    keep->Dispose(*loader_);
}

}  // namespace Varnek
