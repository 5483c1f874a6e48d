#pragma once
// The save file's codec: a 4-byte integrity hash (big-endian) followed by the text's UTF-8 bytes combined by
// XOR with a repeated key. It keeps casual edits out and detects damage; it is not encryption. The format is
// written down in docs/save-file-format.md. Nothing here raises: file operations return an error object,
// Decrypt returns no text.
#include <concepts>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Error.h"
#include "engine/core/Result.h"

namespace Varnek {

// A record the codec can store: it writes itself as JSON text and reads itself back from it.
template <class T>
concept JsonRecord = requires(const T& record, std::string_view text) {
    { record.ToJson() } -> std::convertible_to<std::string>;
    { T::FromJson(text) } -> std::same_as<easel::Result<T>>;
};

class WeakEncrypter {
public:
    // No key (std::nullopt) stores plain text without a hash; an empty key counts as no key, since there is
    // no stream to combine with.
    using Key = std::optional<std::string_view>;

    // The hash's constants. The multiplier is odd, so every stored byte (the first included) changes the
    // result: h × M + b is a bijection of h only when M is invertible modulo 2^32.
    static constexpr std::uint32_t kHashInitial = 0x811C9DC5u;
    static constexpr std::uint32_t kHashMultiplier = 0x01000193u;
    static_assert(kHashMultiplier % 2 == 1, "an even multiplier shifts early bytes out of the hash");

    template <JsonRecord T>
    static easel::MaybeError Save(const T& object, Key key, const std::filesystem::path& path);
    // Writes Encrypt(text, key) to `path`, replacing the file atomically.
    static easel::MaybeError Save(std::string_view text, Key key, const std::filesystem::path& path);

    // The file's text; NotFound for a missing file, Invalid "hash value not match." for a damaged one.
    static easel::Result<std::string> Load(Key key, const std::filesystem::path& path);
    // Load of the text, then the record read from it (Invalid when the JSON is unreadable or ill-typed).
    template <JsonRecord T>
    static easel::Result<T> Load(Key key, const std::filesystem::path& path);

    // The file's bytes for `text`.
    static std::string Encrypt(std::string_view text, Key key);
    // The text of a file's bytes, or none when they are shorter than the hash or fail it. Invalid UTF-8 in
    // the result is replaced by U+FFFD.
    static std::optional<std::string> Decrypt(std::string_view encrypted, Key key);
    // One step of the integrity hash.
    static constexpr std::uint32_t UpdateHash(std::uint32_t prev, std::uint8_t newByte) {
        return prev * kHashMultiplier + newByte;
    }
};

template <JsonRecord T>
easel::MaybeError WeakEncrypter::Save(const T& object, Key key, const std::filesystem::path& path) {
    try {
        return Save(std::string_view(object.ToJson()), key, path);
    } catch (const std::exception& e) {
        return easel::Error::Io(e.what());
    }
}

template <JsonRecord T>
easel::Result<T> WeakEncrypter::Load(Key key, const std::filesystem::path& path) {
    auto text = Load(key, path);
    if (!text) return text.error();
    return T::FromJson(text.value());
}

}  // namespace Varnek
