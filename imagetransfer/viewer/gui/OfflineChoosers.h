#pragma once
// The day and hour choosers of an offline history, shared by the Image View and the Preview.

#include <string>

class QComboBox;

// Fills `hours` with the entries below home/day and selects the last (the newest); false when the
// day holds none.
bool FillOfflineHours(QComboBox& hours, const std::string& home, const std::string& day);
