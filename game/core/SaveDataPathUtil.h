#pragma once
// Paths of the files the game keeps in the per-application persistent data folder.
#include <filesystem>
#include <string_view>

namespace Varnek {

class SaveDataPathUtil {
public:
    static std::filesystem::path GetFolderPath();
    // The folder joined with `relativePath`.
    static std::filesystem::path MakeFullPath(std::string_view relativePath);
};

}  // namespace Varnek
