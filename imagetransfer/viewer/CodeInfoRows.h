#pragma once
// What the Code Information list shows of a code: its fields, the columns of each camera type, the
// columns shown by default and the text of each cell. The list computes no grades: value, grade,
// description and colour stand as the diagnostic file gives them.

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class CDiagSymbol;

namespace codeinfo {

enum class Field : int {
    kCodeType, kCodeContent, kCoding, kCodeLength, kStatus, kRotationAngle, kSymbolWidthHeight, kSymbolAspectRatio,
    kSymbolSize, kElevation, kResolution, kDecodingTime, kModuleWidthHeight, kModuleAspectRatio, kEcl, kErrors,
    kMaxErrors, kUec, kSymbolContrast, kPrintGrowth, kAnu, kDecodability, kOsg, kCsg, kFixedPatternDamage,
    kModulation, kGridNonuniformity,
};
inline constexpr int kFieldCount = 27;
inline constexpr int kMaxRows = 100;  // a list of thousands of rows would stall the window

struct Column {
    const char* caption;
    Field field;
};

// The columns of a camera type in their order; none for a type other than 0 and 1.
std::vector<Column> ColumnsOf(int cameraType);
// Whether the column shows when the settings hold no column state.
bool IsVisibleByDefault(int cameraType, Field field);
// The verifier grade a field shows (index into CDiagVerifier::m_grades), if any.
std::optional<int> GradeOf(Field field);
// The text of one cell.
std::string FieldText(const CDiagSymbol& symbol, Field field);

// The code content as shown: hex pairs when the coding is "HexAscii" (any case), else the XML
// entities replaced one after the other; control characters then show as "[%02X]".
std::string DecodeCodeContent(const std::string& content, const std::string& coding);

}  // namespace codeinfo
