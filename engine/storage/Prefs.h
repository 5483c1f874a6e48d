#pragma once
// Player preferences: int, float and string values under string keys, held in memory and written by
// Save() to <data folder>/prefs.json as one JSON object — ints as JSON integers, floats as JSON floats
// (read back bit for bit), keys in the order they were first set.
//
// Types are strict: a getter of another type than the key holds returns its default, so an int is never
// read as a float nor a float as an int. Setting a key of another type replaces it.
// Texts (keys and values) are UTF-8; invalid sequences are replaced with U+FFFD when stored.
//
// The first use opens <data folder>/prefs.json unless Open or OpenInMemory came first. A damaged file is
// kept as "<file>.corrupt-<time>" (the last five are kept) with one error line, and the prefs start empty;
// a file that is there but cannot be read is left untouched and never saved over in this session, so the
// next start reads it again. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Error.h"

namespace easel {

class Prefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    // NaN and infinities cannot be saved as JSON: they are refused with an error line.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file atomically; logs an error line and returns it on failure.
    static MaybeError Save();

    // Replaces the held keys with those of `file` (none if it does not exist); Save writes there.
    static void Open(std::filesystem::path file);
    // Empty prefs that Save never writes (tests).
    static void OpenInMemory();
    // Forgets the held keys and the file; the next use opens the default file again.
    static void Close();

    // Replaces the held keys with those of a JSON text in the file's format; Invalid leaves them as they
    // were.
    static MaybeError LoadFromText(std::string_view json);
    // The text Save writes.
    static std::string ToText();
};

}  // namespace easel
