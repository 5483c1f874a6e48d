/*
 * Holds either a value or an Error in one variant, where index 0 means success. Callers check ok()
 * before value() or error(), while value_or() needs no check. If asserts are compiled out,
 * std::get throws std::bad_variant_access on the wrong alternative.
 */
#pragma once
// A value or an Error: what reading operations return.
#include <cassert>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Error.h"

namespace easel {

template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    // Chosen for temporaries, so the value can be moved out instead of copied.
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    const Error& error() const {
        assert(!ok());
        return std::get<1>(v_);
    }
    T value_or(T fallback) const { return ok() ? std::get<0>(v_) : std::move(fallback); }

private:
    std::variant<T, Error> v_;
};

}  // namespace easel
