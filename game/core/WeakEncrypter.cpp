/*
 * Turns text into the bytes of a save file and back, and wraps both directions in file access.
 * With a key, Encrypt combines the text with the repeated key, hashes the resulting bytes and puts
 * the hash in front; Decrypt recomputes that hash over the same bytes before giving out any text.
 * Without a key both sides leave the hash out. The two directions must change together, or
 * existing files stop loading.
 */
#include "game/core/WeakEncrypter.h"

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/text/Utf8.h"

namespace Varnek {
namespace {

// The key's bytes, or empty when there is none to combine with.
std::string_view KeyBytes(WeakEncrypter::Key key) {
    return key ? *key : std::string_view();
}

// Shifting, rather than copying memory, gives the same file on any machine: 0x811C9DC5 becomes 81
// 1C 9D C5. The caller provides the room, at + 4 bytes or more.
void PutBigEndian(std::uint32_t value, std::string& out, std::size_t at) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFFu);
}

// Reads four bytes without a check, relying on Decrypt's length test. The cast to unsigned keeps a
// byte of 0x80 or more from sign-extending over the bytes already gathered.
std::uint32_t GetBigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

}  // namespace

easel::MaybeError WeakEncrypter::Save(std::string_view text, Key key, const std::filesystem::path& path) {
    // Encrypt runs inside the try as well, so a failed allocation there also comes back as an Io
    // error.
    try {
        return easel::Files::WriteAll(path, Encrypt(text, key));
    } catch (const std::exception& e) {
        return easel::Error::Io(e.what());
    }
}

easel::Result<std::string> WeakEncrypter::Load(Key key, const std::filesystem::path& path) {
    auto bytes = easel::Files::ReadAll(path, easel::Files::kRecordLimit);
    if (!bytes) return bytes.error();
    auto text = Decrypt(bytes.value(), key);
    // Too few bytes, a wrong hash and an exception caught in Decrypt all arrive here as no text
    // and share this message.
    if (!text) return easel::Error::Invalid("hash value not match.");
    return std::move(*text);
}

std::string WeakEncrypter::Encrypt(std::string_view text, Key key) {
    const std::string_view k = KeyBytes(key);
    if (k.empty()) {
        easel::Debug::LogWarning("WeakEncrypter.Encrypt() : no key. return plain text.");
        return std::string(text);
    }
    // Room for the hash is kept in front and filled after the loop, when the last byte has been
    // hashed.
    std::string out(text.size() + 4, '\0');
    std::uint32_t hash = kHashInitial;
    std::size_t ki = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ static_cast<std::uint8_t>(k[ki]));
        out[4 + i] = static_cast<char>(b);
        hash = UpdateHash(hash, b);
        // With a 3-byte key the index runs 0, 1, 2, 0; Decrypt has to step in the same way.
        if (++ki == k.size()) ki = 0;
    }
    PutBigEndian(hash, out, 0);
    return out;
}

std::optional<std::string> WeakEncrypter::Decrypt(std::string_view encrypted, Key key) {
    try {
        // Comes before the key is looked at, so it holds for plain text too. It also keeps the
        // size() - 4 below from wrapping round.
        if (encrypted.size() < 4) return std::nullopt;
        const std::string_view k = KeyBytes(key);
        if (k.empty()) return easel::text::RepairUtf8(encrypted);
        const std::uint32_t stored = GetBigEndian(encrypted);
        std::string out(encrypted.size() - 4, '\0');
        std::uint32_t hash = kHashInitial;
        std::size_t ki = 0;
        for (std::size_t i = 4; i < encrypted.size(); ++i) {
            const auto b = static_cast<std::uint8_t>(encrypted[i]);
            hash = UpdateHash(hash, b);
            out[i - 4] = static_cast<char>(b ^ static_cast<std::uint8_t>(k[ki]));
            if (++ki == k.size()) ki = 0;
        }
        // Exactly four bytes skip the loop, so they pass only if they hold kHashInitial, and then
        // give empty text.
        if (hash != stored) return std::nullopt;
        // Repair only copies when something is wrong; valid text (the normal case) passes through.
        if (easel::text::IsValidUtf8(out)) return out;
        return easel::text::RepairUtf8(out);
    } catch (const std::exception& e) {
        easel::Debug::LogException(e);
        return std::nullopt;
    }
}

}  // namespace Varnek
