/*
 * Maps an effect's enum value to a resource path through a table and passes that path to the live
 * sound manager.
 */
#include "game/sound/Sound.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "game/sound/SoundManager.h"

namespace Corvane {
namespace {

// Indexed by the value of Se, so the order here must follow the enum. The spellings are used as
// they stand to build the path, which is why they differ from the enumerators.
constexpr std::array<std::string_view, Sound::kSeCount> kFileNames = {
    "paint01",  "peel01",    "paint02",   "peel02",   "car_goal", "level_complete", "1Ok",
    "2Yes",     "3Yay",      "4Ooo",      "5Woah",    "6Bravo",   "7Great job",     "8Exactly! 2",
    "9Perfect", "10Amazing", "11Awesome", "12Yeah 1", "13Yeah 2",
};

void PlayEffect(Sound::Se self, bool loop) {
    // Built before the manager is looked up, so an invalid value throws even when there is no
    // manager and the call would otherwise do nothing.
    const std::string path = Sound::FilePath(self);
    if (auto* manager = Varnek::SoundManager::Instance.get())
        manager->PlaySe(path, 0.f, loop, true, 1.f, 0.f);
}

}  // namespace

std::string_view Sound::FileName(Se self) {
    const auto index = static_cast<int>(self);
    if (index < 0 || index >= kSeCount)
        throw std::out_of_range(
            fmt::format("Specified argument was out of the range of valid values. "
                        "(Parameter 'self') Actual value was {}.",
                        index));
    return kFileNames[static_cast<std::size_t>(index)];
}

std::string Sound::FilePath(Se self) {
    return "Sounds/Se/" + std::string(FileName(self));
}

void Sound::Play(Se self) {
    PlayEffect(self, false);
}

void Sound::PlayLoop(Se self) {
    PlayEffect(self, true);
}

void Sound::Stop(Se self) {
    const std::string path = FilePath(self);
    if (auto* manager = Varnek::SoundManager::Instance.get()) manager->StopSe(path, 0.f);
}

}  // namespace Corvane
