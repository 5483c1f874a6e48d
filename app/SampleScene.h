#pragma once
// The engine's sample scene: what `pellimor` shows until the game scene exists. A few objects moved by a
// routine and tweens, logging what happens, so a headless run shows the frame loop at work.
namespace easel {

void BuildSampleScene();

}  // namespace easel
