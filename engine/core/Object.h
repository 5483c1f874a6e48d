#pragma once
// Base of everything the scene owns (scene objects and components). Each object carries a shared handle
// that Refs point at; destroying the object clears the handle at once, so every Ref reads empty from then on.
#include <cstdint>
#include <memory>
#include <string>

namespace easel {

class Object;

namespace detail {
struct Handle {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::uint64_t instanceId() const { return id_; }

    // True from the moment Destroy is called on this object (or an ancestor).
    bool destroyed() const { return handle_->target == nullptr; }

    const std::shared_ptr<detail::Handle>& handle() const { return handle_; }

protected:
    explicit Object(std::string name);

private:
    friend class Scene;
    void ClearHandle() { handle_->target = nullptr; }

    std::string name_;
    std::uint64_t id_;
    bool queued_ = false;  // waiting in the scene's end-of-frame destroy queue
    std::shared_ptr<detail::Handle> handle_;
};

}  // namespace easel
