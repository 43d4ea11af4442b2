#pragma once
// The variants of one picture (JPEG, "_2"/"_3" JPEGs, bitmap, FAX4 TIFF): telling them apart by file
// name, scaling the diagnostic overlay to the variant shown, and finding the same picture from
// another camera by the timestamp in its name.

#include <array>
#include <string>
#include <string_view>

class CDiagOverlay;

inline constexpr int kImageTypeUnknown = 6;
inline constexpr std::array<std::string_view, 7> kImageTypeNames{"ALL IMAGES", "JPEG", "JPEG 2", "JPEG 3", "BMP", "TIFF/FAX4", ""};
inline constexpr std::array<std::string_view, 7> kImageTypeSuffixes{".*", ".jpg", "_2.jpg", "_3.jpg", ".bmp", ".tif", ""};
inline constexpr std::array<std::string_view, 7> kVariantNames{"JPEG", "JPEG", "JPEG2", "JPEG3", "BMP", "FAX4", "JPEG"};

// 1 to 5 by the suffix (compared with case), 6 when none matches.
int GetImageType(const std::string& path);
// Sets the overlay's bitmap scale F for the variant; 1 when the overlay should be drawn, 0 when not.
int SetOverlayVariantScale(CDiagOverlay& overlay, const std::string& path);
// The 20-character part of the file title that holds the picture's time, or empty.
std::string GetTimestampToken(const std::string& path);
// Looks for root/<dated folder of the reference>/*<token>*<suffix> in the reference's hour, the hour
// before and the hour after; 1 with the first match in name order, else 0.
int FindImageByTimestamp(const std::string& referencePath, const std::string& suffix, const std::string& root,
                         std::string& found);
// "*" matches any run of characters, everything else itself, ASCII letters without case.
bool MatchFileName(std::string_view pattern, std::string_view name);
