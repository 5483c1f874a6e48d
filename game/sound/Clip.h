#pragma once
// SoundManager::Clip: one cached clip, from the moment its load starts until the cache unloads it. Channels
// hold counted references; the cache never unloads a referenced or still-loading clip.
#include <list>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Error.h"
#include "game/sound/ClipLoader.h"
#include "game/sound/SoundManager.h"

namespace Varnek {

class SoundManager::Clip {
public:
    Clip(std::shared_ptr<ClipLoadRequest> request, std::string name);

    std::shared_ptr<ClipLoadRequest> loadRequest;       // none once disposed
    std::string Name;                                   // as requested, without the root path
    easel::MaybeError Exception;                        // why the load failed
    std::list<Clip*>::iterator ListNode;                // its place in the cache's ranking
    std::shared_ptr<const easel::AudioClip> AudioClip;  // once loaded

    // Seconds of audio; 0 while not loaded.
    float Length() const;
    bool Loading() const { return !AudioClip && !Exception; }
    bool Referenced() const { return referenceCount > 0; }
    int ReferenceCount() const { return referenceCount; }

    void AddReference() { ++referenceCount; }
    // Never below zero, so an unbalanced release cannot make a clip in use look unused elsewhere.
    void ReleaseReference();

    // Takes the finished request's result: the audio, or an error written to the log as an exception.
    // Returns whether the clip stopped loading.
    bool CompleteLoad();
    // Lets go of the request and the loader's hold on what it loaded.
    void Dispose(ClipLoader& loader);

private:
    void Fail(easel::Error error);

    int referenceCount = 0;
};

}  // namespace Varnek
