#pragma once
// A packaged resource made from one file under the asset roots: a text, a JSON record, a texture, a sound, a
// font. Assets are immutable once loaded and shared: Resources hands out the same object for a path until
// the path is unloaded.
//
// Each concrete type names itself with `static constexpr std::string_view kTypeName` (what Load<T> looks
// for, and what its loader is registered with) and returns that name from typeName().
#include <string>
#include <string_view>

namespace easel {

class Asset {
public:
    explicit Asset(std::string path);
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The resource path, without extension ("LevelBundles/1113_v031_66").
    const std::string& path() const { return path_; }
    // The last segment of the path ("1113_v031_66").
    const std::string& name() const { return name_; }
    // The asset's type, as error and log lines show it ("TextAsset", "AudioClip", …).
    virtual std::string_view typeName() const = 0;

private:
    std::string path_;
    std::string name_;
};

}  // namespace easel
