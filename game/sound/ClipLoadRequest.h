#pragma once
// ClipLoadRequest: one asynchronous load started by a ClipLoader, polled by the clip cache every update.
#include "engine/resources/ResourceRequest.h"

namespace Varnek {

class ClipLoadRequest {
public:
    virtual ~ClipLoadRequest() = default;

    virtual bool isDone() const = 0;
    // What the finished request found: nothing, a file's asset of any type, or a template.
    virtual const easel::LoadedResource& resource() const = 0;

protected:
    ClipLoadRequest() = default;
};

}  // namespace Varnek
