/*
 * Prepares the set that matches the level's layer count and then relays group commands to its
 * masks and rollers. Init hides everything, gives each layer its texture and colour, shuffles the
 * places and records them; the later returns of masks and rollers go back to these recorded
 * places. The group operations walk the whole arrays, skip empty entries and leave the moves, taps
 * and use counts to the members themselves, so the set keeps no state beyond its scene settings.
 */
#include "game/puzzle/MaskRollerManager.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/PositionRandomizer.h"

namespace Corvane {

void MaskRollerManager::Init(const std::vector<std::shared_ptr<const easel::Texture>>& maskTextures,
                             const std::vector<easel::Color>& rollerColors, std::int32_t maskCount) {
    DisableAll();
    // The clamp keeps a negative _num from wrapping to a huge unsigned value. The second test is
    // still needed, because a set with _num 0 or below would otherwise match an empty texture
    // list.
    if (static_cast<std::size_t>(std::max(_num, 0)) != maskTextures.size() || _num <= 0) return;

    const auto layers = static_cast<std::size_t>(_num);
    const std::string& name = gameObject().name();
    if (_masks.size() < layers)
        easel::Debug::LogError(
            fmt::format("MaskRollerManager '{}': {} 層のセットにマスクが {} 個しかありません", name, _num,
                        _masks.size()));
    if (_paintRollers.size() < layers)
        easel::Debug::LogError(
            fmt::format("MaskRollerManager '{}': {} 層のセットにローラーが {} 個しかありません", name, _num,
                        _paintRollers.size()));
    if (rollerColors.size() < layers)
        easel::Debug::LogError(fmt::format(
            "MaskRollerManager '{}': ローラーの色が {} 色しかありません（{} 層）。足りない色は白です", name,
            rollerColors.size(), _num));

    // maskTextures[i] needs no bound check, since the early return leaves only lists of exactly
    // _num entries. The scene arrays and the colours may be shorter, so each is checked on its
    // own, and a layer without a mask still gets its roller.
    for (std::size_t i = 0; i < layers; ++i) {
        if (i < _masks.size()) {
            if (Mask* mask = _masks[i].get()) {
                mask->Init(maskTextures[i], maskCount);
                mask->gameObject().SetActive(true);
            } else {
                easel::Debug::LogError(
                    fmt::format("MaskRollerManager '{}': マスク {} がありません", name, i + 1));
            }
        }
        if (i < _paintRollers.size()) {
            if (PaintRoller* roller = _paintRollers[i].get()) {
                roller->Init(i < rollerColors.size() ? rollerColors[i] : easel::Color::white());
                roller->gameObject().SetActive(true);
            } else {
                easel::Debug::LogError(
                    fmt::format("MaskRollerManager '{}': ローラー {} がありません", name, i + 1));
            }
        }
    }
    // The shuffle must come before SetStartPos: the places recorded below are the ones that masks
    // and rollers return to, and recording first would send them back to the unshuffled places.
    PositionRandomizer::PosRandom(_masks, _paintRollers);
    for (const auto& mask : _masks)
        if (mask) mask->SetStartPos();
    for (const auto& roller : _paintRollers)
        if (roller) roller->SetStartPos();
}

void MaskRollerManager::SetRandom() {
    PositionRandomizer::PosRandom(_masks, _paintRollers);
}

void MaskRollerManager::MaskExitScreen(Mask* selectedMask) {
    // The comparison is by address, so a null selectedMask spares none and sends the whole set off
    // screen.
    for (const auto& mask : _masks)
        if (mask && mask.get() != selectedMask) mask->GoOff();
}

Mask* MaskRollerManager::MaskExitScreen(std::int32_t maskNum) {
    Mask* found = nullptr;
    for (const auto& mask : _masks) {
        if (!mask) continue;
        if (mask->GetMaskNum() != maskNum)
            mask->GoOff();
        else
            found = mask.get();
    }
    return found;
}

Mask* MaskRollerManager::MaskDisable(std::int32_t maskNum) {
    Mask* found = nullptr;
    for (const auto& mask : _masks) {
        if (!mask) continue;
        // Only the others are switched off. The matching mask keeps the tap state it had, so one
        // that was already off is not switched on here.
        if (mask->GetMaskNum() != maskNum)
            mask->SetCanTapCollider(false);
        else
            found = mask.get();
    }
    return found;
}

void MaskRollerManager::ResetMask(Mask* selectedMask) {
    for (const auto& mask : _masks)
        if (mask && mask.get() != selectedMask) mask->ResetMask();
}

void MaskRollerManager::PaintRollerEnterScreen() {
    for (const auto& roller : _paintRollers)
        if (roller) roller->EnterScreen();
}

void MaskRollerManager::PaintRollerExitScreen(PaintRoller* selectedRoller) {
    for (const auto& roller : _paintRollers)
        if (roller && roller.get() != selectedRoller) roller->GoOff();
}

PaintRoller* MaskRollerManager::PaintRollerExitScreen(std::int32_t rollerNum) {
    PaintRoller* found = nullptr;
    for (const auto& roller : _paintRollers) {
        if (!roller) continue;
        if (roller->GetRollerNum() != rollerNum)
            roller->GoOff();
        else
            found = roller.get();
    }
    return found;
}

PaintRoller* MaskRollerManager::PaintRollerDisable(std::int32_t rollerNum) {
    PaintRoller* found = nullptr;
    for (const auto& roller : _paintRollers) {
        if (!roller) continue;
        if (roller->GetRollerNum() != rollerNum)
            roller->SetCanTapCollider(false);
        else
            found = roller.get();
    }
    return found;
}

void MaskRollerManager::EnableTapAll() {
    for (const auto& mask : _masks)
        if (mask) mask->SetCanTapCollider(true);
    for (const auto& roller : _paintRollers)
        if (roller) roller->SetCanTapCollider(true);
}

void MaskRollerManager::ResetPaintRoller() {
    for (const auto& roller : _paintRollers)
        if (roller) roller->ResetPosition();
}

void MaskRollerManager::MaskAdd(std::int32_t lastMaskNum) {
    for (const auto& mask : _masks)
        if (mask && mask->GetMaskNum() == lastMaskNum) mask->AddMask();
}

void MaskRollerManager::ResetMaskStacks() {
    for (const auto& mask : _masks)
        if (mask) mask->ResetStacks();
}

bool MaskRollerManager::IsCheckMate(std::int32_t num) const {
    // num counts the layers already correct, so the masks at index num and above are still needed.
    // With uses {1, 0, 2} and num 1, index 1 has none left and the result is true; with {0, 2, 1}
    // and num 1 the used-up first mask is skipped and the result is false. A negative num starts
    // at 0, and one past the end finds nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(num, 0)); i < _masks.size(); ++i)
        if (_masks[i] && _masks[i]->GetStackCount() == 0) return true;
    return false;
}

void MaskRollerManager::GameOver() {
    // The moves back keep running on the hidden objects, so the masks reach their places although
    // they vanish at once.
    ResetMask(nullptr);
    DisableAll();
}

void MaskRollerManager::DisableAll() {
    for (const auto& mask : _masks)
        if (mask) mask->gameObject().SetActive(false);
    for (const auto& roller : _paintRollers)
        if (roller) roller->gameObject().SetActive(false);
}

}  // namespace Corvane
