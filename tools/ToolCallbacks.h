#pragma once
// The device functions' windows are loaded from the family resource file, so their callbacks
// stand in the page callback table; this start-up step fills their rows.

namespace tools {

// Fills the rows of the signal choice, I/O monitoring and alignment check windows; false when the
// table lacks one of their names. Called before the first family file is registered.
bool RegisterToolCallbacks();

}  // namespace tools
