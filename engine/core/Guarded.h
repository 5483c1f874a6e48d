#pragma once
// Runs a callback so that it never takes the frame down: an exception is logged and the caller goes on.
#include <exception>
#include <string_view>

#include "engine/core/Debug.h"

namespace easel {

template <class F>
void Guarded(F&& f, std::string_view what = "a callback") {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(fmt::format("unknown exception in {}", what));
    }
}

}  // namespace easel
