/*
 * Stores an asset's path and derives its name from it.
 */
#include "engine/resources/Asset.h"

#include "engine/resources/ResourcePath.h"

namespace easel {

// Name reads path_, which is declared first, not the moved-from parameter.
Asset::Asset(std::string path) : path_(std::move(path)), name_(ResourcePath::Name(path_)) {}

}  // namespace easel
