#pragma once
// Stepping the Tunnel View's cells through their histories, without a window. The first cell leads;
// the other cells follow it either to the image of the same reading (synchronised: the same
// timestamp token) or by position in their own histories. Each move tells the page which cells to
// draw again and which image the controller's panes follow.

#include "imagetransfer/viewer/TunnelCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tunnelnav {

using Cells = std::vector<std::unique_ptr<CTunnelCell>>;

struct CMoveResult {
    std::vector<int> redraw;                    // indexes of the cells to draw again, in order
    std::optional<std::string> controllerPath;  // the image the controller data follow; empty clears them
};

enum class Direction { kOlder, kNewer };

// "%d %b %Y - %H:%M:%S" of a file time in seconds.
std::string ReceivedText(long long seconds);

// The cell shows entry e of its history (the cursor already points at it).
void ShowEntry(CTunnelCell& cell, const std::string& entry);
// The cell shows nothing; its caption keeps the total with position 0.
void ShowNoImage(CTunnelCell& cell);
// From the newest entry toward older ones, the first whose token equals t; else no image, with the
// cursor left on the last entry compared.
void SearchToken(CTunnelCell& cell, const std::string& token);
// Sets position and total from the history: the newest entry is count of count, none is 0.
void SetPositionFromHistory(CTunnelCell& cell);

// One entry older or newer for the first cell, the others following.
CMoveResult Step(Cells& cells, Direction direction, bool synchronized);
// Position n (1 = oldest) of the first cell, limited to its total; the others following.
CMoveResult GoToPosition(Cells& cells, unsigned position, bool synchronized);
// The first cell's oldest entry with the token, the others following. Without such an entry every
// cell looks for an image without token (synchronised) or shows none. Nothing when the first cell's
// history was never filled.
CMoveResult GoToToken(Cells& cells, const std::string& token, bool synchronized);

}  // namespace tunnelnav
