/*
 * Turns the outcome of one load into either playable audio or a stored error, so a clip leaves the
 * loading state only once. CompleteLoad polls the request and sets AudioClip or, through Fail,
 * Exception; Loading() is derived from those two fields. Dispose then gives the loaded resource
 * back to the loader and drops the request.
 */
#include "game/sound/Clip.h"

#include <string_view>
#include <variant>

#include "engine/core/Debug.h"

namespace Varnek {

SoundManager::Clip::Clip(std::shared_ptr<ClipLoadRequest> request, std::string name)
    : loadRequest(std::move(request)), Name(std::move(name)) {}

float SoundManager::Clip::Length() const {
    return AudioClip ? AudioClip->length() : 0.f;
}

void SoundManager::Clip::ReleaseReference() {
    if (referenceCount > 0) --referenceCount;
}

bool SoundManager::Clip::CompleteLoad() {
    // A settled result is final, so polling again neither logs the error twice nor reports a
    // second completion.
    if (!Loading()) return false;
    if (!loadRequest) {
        Fail(easel::Error::NotFound("can't load asset name=" + Name));
        return true;
    }
    if (!loadRequest->isDone()) return false;
    const easel::LoadedResource& resource = loadRequest->resource();
    const auto notFound = [this] { return easel::Error::NotFound("can't load asset name=" + Name); };
    const auto notAudio = [](std::string_view type) {
        return easel::Error::Invalid("the asset is not AudioClip type=" + std::string(type));
    };
    if (std::holds_alternative<std::monostate>(resource)) {
        Fail(notFound());
    } else if (std::holds_alternative<std::shared_ptr<const easel::Template>>(resource)) {
        Fail(notAudio("Template"));
    } else {
        const auto& asset = std::get<std::shared_ptr<const easel::Asset>>(resource);
        auto audio = std::dynamic_pointer_cast<const easel::AudioClip>(asset);
        // A null asset makes the cast null as well, so it is tested first: the wrong-type branch
        // below reads the asset's type name.
        if (!asset) {
            Fail(notFound());
        } else if (!audio) {
            Fail(notAudio(asset->typeName()));
        } else if (audio->loadState() == easel::AudioClip::LoadState::Failed) {
            // The file is there but did not decode (the decoder has logged why): nothing to play.
            Fail(notFound());
        } else {
            AudioClip = std::move(audio);
        }
    }
    return true;
}

void SoundManager::Clip::Fail(easel::Error error) {
    easel::Debug::LogException(error.message);
    Exception = std::move(error);
}

void SoundManager::Clip::Dispose(ClipLoader& loader) {
    // A request still running, or one that found nothing, has nothing to hand back. A resource of
    // the wrong type does, even though the clip failed.
    if (loadRequest && loadRequest->isDone() &&
        !std::holds_alternative<std::monostate>(loadRequest->resource()))
        loader.Unload(*loadRequest);
    // The audio itself stays with this object: a channel that still holds the clip keeps working.
    loadRequest.reset();
}

}  // namespace Varnek
