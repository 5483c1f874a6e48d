#pragma once
// Small option enumerations of the tween library.
namespace easel {

// What a tween does at the end of each loop: start over, play back the other way, or carry on from where it
// ended (each loop adds the change once more).
enum class LoopType { Restart, Yoyo, Incremental };

// Fast: the shortest way to the target orientation (a 360° turn to the same orientation does not move).
// FastBeyond360: interpolate the Euler angles themselves, so +360° about z is one full circle. Relative
// rotations always turn the Euler way.
enum class RotateMode { Fast, FastBeyond360 };

// How a path runs through its waypoints: straight segments, or a Catmull-Rom curve through them.
enum class PathType { Linear, CatmullRom };

}  // namespace easel
