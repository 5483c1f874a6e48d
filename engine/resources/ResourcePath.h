#pragma once
// The rule for resource paths ("LevelBundles/1113_v031_66", "Sounds/Se/8Exactly! 2"): relative,
// '/'-separated, printable UTF-8 (letters of any script, spaces and punctuation allowed), with no empty, "."
// or ".." segment, no backslash, no control character and no leading '/'. Paths may come from remote
// settings, so this is what keeps a value from naming a file outside the asset roots. A path that breaks the
// rule names no resource: the error is "not found", with a message that says why.
#include <string>
#include <string_view>

#include "engine/core/Error.h"

namespace easel {

class ResourcePath {
public:
    // Empty when `path` may name a resource; otherwise a NotFound error whose message quotes the path.
    static MaybeError Check(std::string_view path);
    static bool IsValid(std::string_view path) { return !Check(path); }

    // A folder for LoadAll: the same rule, except that "" names the top of the asset roots. A trailing '/'
    // is an empty segment and is refused like any other.
    static MaybeError CheckFolder(std::string_view folder);

    // The last segment ("Sounds/Se/8Exactly! 2" → "8Exactly! 2").
    static std::string_view Name(std::string_view path);

    // 'text' for a log line: control bytes and invalid UTF-8 as \xNN, backslashes doubled, so the line stays
    // one printable line whatever the text holds.
    static std::string Quote(std::string_view text);
};

}  // namespace easel
