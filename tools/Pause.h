#pragma once
// The one pause of the device functions: the time a device needs after a command. It lets the
// event loop run (the window stays alive and replies are taken in), and it records each pause so
// that tests can check the pacing without waiting for it.

#include <vector>

namespace tools {

// Handles events until the kit's clock has moved on by ms (times the scale).
void Pause(int ms);
// 1 normally; 0 makes pauses free (simulator tests), which are still recorded at full length.
void SetPauseScale(double scale);
const std::vector<int>& RecordedPauses();
void ClearRecordedPauses();

}  // namespace tools
