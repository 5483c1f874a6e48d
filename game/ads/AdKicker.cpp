/*
 * Finds the scene's ad component when needed, then lets a call counter decide whether to ask it
 * for an ad.
 */
#include "game/ads/AdKicker.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "game/ads/HcAd/AdManager.h"

void AdKicker::TryShowInterstitialAd() {
    if (!_adManager) _adManager = easel::FindObjectOfType<Varnek::HcAd::AdManager>();
    if (!_adManager) {
        easel::Debug::LogError("AdManagerが見つかりません");
        return;
    }
    // Reached only once a component is found, so calls without one leave the count alone.
    if (++_tryCount < _interval) return;
    _tryCount = 0;
    _adManager->TryShowMaxInterstitial();
}
