#pragma once
// The messages of one profile load shown together: the readers hand them on, the program shows one
// box per load that names the file and lists them. The same for a reading of the ini file.

#include "core/MessageCollector.h"
#include "kit/GwString.h"

namespace app {

// Nothing when the load reported nothing.
void ShowProfileErrors(const GwString& profile, const MessageCollector& messages);
// The lines of the ini file whose values the last reading refused, in one box that names the
// file; nothing when it took every line.
void ShowRefusedSettings();

}  // namespace app
