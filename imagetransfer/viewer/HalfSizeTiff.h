#pragma once
// Half-size copies of 1-bit images: each 2 x 2 block of source pixels gives one output pixel, set
// when 2 or more of the 4 are set. Works on the raw bits, whatever colours they stand for.

#include "imagetransfer/viewer/TiffImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using HalvingTable = std::array<std::uint8_t, 65536>;

// Index (upper-row byte << 8) | lower-row byte; bit 3 of an entry covers bits 7-6 of both bytes,
// down to bit 0 for bits 1-0.
void BuildHalvingTable(HalvingTable& table);

// Halves a 1-bit image into target, or in place when target is null. Rows are paired from the
// bottom (the stored order of the images this copies), so with an odd height the top row is
// dropped. On failure the reason is in source's error text.
bool HalveOneBitImage(CTiffImage& source, CTiffImage* target, const HalvingTable& table);

// Loads sourcePath into source, halves it and saves it to targetPath (atomically); the result of
// the last step reached.
bool MakeHalfTiff(CTiffImage& source, const std::string& sourcePath, const std::string& targetPath,
                  const HalvingTable& table);

// The TIFF files (".tif" in any case) of the folder and its sub-folders that have no half-size copy
// "<title>_2<ext>" beside them and are no such copy themselves.
std::vector<std::string> FindTiffsToHalve(const std::string& folder);
