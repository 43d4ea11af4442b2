#pragma once
// The one pause of the device functions: the time a device needs after a command. It lets the
// event loop run (the window stays alive and replies are taken in). While a test scales the pauses
// it also records them, so that the test can check the pacing without waiting for it; the program
// itself records nothing (a looping macro pauses many times a second for as long as it runs).

#include <cstddef>
#include <vector>

namespace tools {

// At most this many pauses stay recorded, the latest ones: no test looks further back.
inline constexpr std::size_t kMaxRecordedPauses = 1024;

// Handles events until the kit's clock has moved on by ms (times the scale).
void Pause(int ms);
// 1 normally; any other scale is a test's: 0 makes pauses free (simulator tests), and they are
// recorded at full length.
void SetPauseScale(double scale);
const std::vector<int>& RecordedPauses();
void ClearRecordedPauses();

}  // namespace tools
