#pragma once
// File, folder, path and text helpers shared by the server and the viewer.
// Both '\\' and '/' separate path parts; folders the program builds itself use '/'.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CQuadPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Path parts.
std::string GetDrive(const std::string& path);
std::string GetFolderPath(const std::string& path);      // drive and folder, with the trailing separator
std::string GetFileNameWithExt(const std::string& path);
std::string GetFileTitle(const std::string& path);
std::string GetFileExtension(const std::string& path);   // with its dot, or empty

bool FileExists(const std::string& path);                // exists and is not a folder
bool FolderExists(const std::string& path);
bool IsImageFileName(const std::string& path);

// Calls visit for each entry of the folder but "." and "..", in the order the file system gives them,
// with the entry's full path and name; links are entries of their own and never followed, so a walk
// never leaves the folder.
using FolderEntryVisitor =
    std::function<void(const std::string& full, const std::string& name, bool isDir, bool isFile)>;
void ForEachFolderEntry(const std::string& folder, const FolderEntryVisitor& visit);

// Both listings give each folder's entries sorted by name (byte order).
void FindImageFiles(const std::string& folder, std::vector<std::string>& list, int recursive);
// The XML file beside an image: same title, or the title without a variant suffix "_2"/"_3".
bool FindXmlFile(const std::string& imagePath, std::string& xmlPath);
// The image title without a trailing variant suffix "_2" or "_3" (unchanged when it has none).
std::string StripVariantSuffix(const std::string& title);
// Whether an XML file of that title belongs to the image of that title.
bool IsXmlTitleOfImage(const std::string& xmlTitle, const std::string& imageTitle);
void FindSubfolders(const std::string& folder, std::vector<std::string>& list, int depth);
// A fresh private file for a temporary copy of the file, in the user's runtime or cache folder,
// never a fixed name in a shared folder; empty when none can be made. The caller removes it.
std::string GetTempCopyPath(const std::string& path);

// Drive and folder of the program's own executable, with the trailing separator.
std::string GetProgramFolder();
// Names the calling thread for debuggers ("ConnectThread", "FileThread"...); at most 15 characters.
void SetThreadName(const char* name);

// Account names and the like compare without case (ASCII).
bool EqualNoCase(const std::string& a, const std::string& b);

std::string FormatByteSize(std::uint64_t bytes);
std::string FormatDuration(std::uint32_t milliseconds);
void RemoveInvalidFileNameChars(std::string& text);
void ScrambleText(std::string& text);
bool IsPointInQuadrangle(const CQuadPoint quad[4], std::int32_t x, std::int32_t y);

// Hex text of bytes and back; scrambled texts may hold any byte, so they travel in settings this way.
std::string ToHex(const std::string& bytes);
bool FromHex(const std::string& hex, std::string& bytes);
// The text in lower case (bytes above 0x7f unchanged): account names compare this way.
std::string ToLower(std::string text);
// The text with every control character replaced, so that outside input cannot forge log lines.
std::string Printable(const std::string& text);
