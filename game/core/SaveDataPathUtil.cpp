/*
 * Places the save file by joining a relative name onto the persistent data folder that the engine
 * reports on each call.
 */
#include "game/core/SaveDataPathUtil.h"

#include "engine/core/Application.h"

namespace Varnek {

std::filesystem::path SaveDataPathUtil::GetFolderPath() {
    return easel::Application::persistentDataPath();
}

std::filesystem::path SaveDataPathUtil::MakeFullPath(std::string_view relativePath) {
    return GetFolderPath() / std::filesystem::path(relativePath);
}

}  // namespace Varnek
