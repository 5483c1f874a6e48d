#pragma once
// An asynchronous load (Resources::LoadAsync). It is never done inside the LoadAsync call: the next
// Resources::Update completes it, with the loaded object or with nothing when no resource is at the path.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Templates.h"
#include "engine/resources/Asset.h"

namespace easel {

// Whatever a path can hold: nothing, a file's asset, or a registered template.
using LoadedResource =
    std::variant<std::monostate, std::shared_ptr<const Asset>, std::shared_ptr<const Template>>;

class ResourceRequest {
public:
    explicit ResourceRequest(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool isDone() const { return done_; }
    // Whether the finished request found a resource.
    bool found() const { return !std::holds_alternative<std::monostate>(resource_); }

    // The loaded object (empty until done, and when nothing was found).
    const LoadedResource& asset() const { return resource_; }
    // The loaded object as T (a Template or an asset type), or nullptr when it is something else.
    template <class T>
    std::shared_ptr<const T> as() const {
        if constexpr (std::is_same_v<T, Template>) {
            const auto* t = std::get_if<std::shared_ptr<const Template>>(&resource_);
            return t ? *t : nullptr;
        } else {
            const auto* a = std::get_if<std::shared_ptr<const Asset>>(&resource_);
            return a ? std::dynamic_pointer_cast<const T>(*a) : nullptr;
        }
    }
    // The loaded object's type name ("TextAsset", "Template", …); empty when nothing was found.
    std::string_view typeName() const;

private:
    friend class Resources;
    void Complete(LoadedResource resource);

    std::string path_;
    bool done_ = false;
    LoadedResource resource_;
};

}  // namespace easel
