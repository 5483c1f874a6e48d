/*
 * Finishes a request, even when nothing was found, and names what it holds; a held asset must not
 * be null, since typeName dereferences it.
 */
#include "engine/resources/ResourceRequest.h"

namespace easel {

std::string_view ResourceRequest::typeName() const {
    if (const auto* a = std::get_if<std::shared_ptr<const Asset>>(&resource_)) return (*a)->typeName();
    if (std::holds_alternative<std::shared_ptr<const Template>>(resource_)) return "Template";
    return {};
}

void ResourceRequest::Complete(LoadedResource resource) {
    resource_ = std::move(resource);
    done_ = true;
}

}  // namespace easel
