#pragma once
// Error objects returned by operations that touch files or parse outside data. Success is an empty
// std::optional<Error>; a failure tells "not found" from every other kind and carries a message.
#include <optional>
#include <string>

namespace easel {

struct Error {
    enum class Kind {
        NotFound,  // the file or resource does not exist
        Io,        // the operating system refused or failed (permissions, disk full, …)
        Invalid,   // the input was present but malformed (bad path, bad JSON, …)
    };

    Kind kind = Kind::Io;
    std::string message;

    bool notFound() const { return kind == Kind::NotFound; }

    static Error NotFound(std::string message) { return {Kind::NotFound, std::move(message)}; }
    static Error Io(std::string message) { return {Kind::Io, std::move(message)}; }
    static Error Invalid(std::string message) { return {Kind::Invalid, std::move(message)}; }
};

using MaybeError = std::optional<Error>;

}  // namespace easel
