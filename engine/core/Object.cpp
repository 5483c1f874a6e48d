/*
 * Gives each object an increasing id and a shared handle, which the destructor empties for
 * remaining holders.
 */
#include "engine/core/Object.h"

namespace easel {
namespace {
std::uint64_t g_nextId = 1;
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_nextId++), handle_(std::make_shared<detail::Handle>()) {
    handle_->target = this;
}

Object::~Object() {
    handle_->target = nullptr;
}

}  // namespace easel
