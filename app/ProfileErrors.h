#pragma once
// The messages of one profile load shown together: the readers hand them on, the program shows one
// box per load that names the file and lists them.

#include "core/MessageCollector.h"
#include "kit/GwString.h"

namespace app {

// Nothing when the load reported nothing.
void ShowProfileErrors(const GwString& profile, const MessageCollector& messages);

}  // namespace app
