/*
 * Converts texts between the in-memory UTF-8 and the file's Latin-1, judges how an existing
 * project file stands, and writes and reads a project through CIniFile. Write asks
 * ProjectFileState first and, unless the file is sound, keeps its bytes beside it with
 * inidamage::KeepCopy; a failed copy stops the write. Read refuses a path that isn't a regular
 * file, records read errors and notes, requires the project section first and undamaged, and sizes
 * the cells from the layout.
 */
#include "imagetransfer/viewer/TunnelProject.h"

#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/viewer/RegularFile.h"
#include "imagetransfer/viewer/TunnelGeometry.h"

#include <QString>

#include <algorithm>

namespace tunnel {

namespace {

bool IsAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(const std::string& bytes)
{
    const QString decoded = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Decoding turns bad sequences into U+FFFD, so only valid UTF-8 re-encodes to the very same
    // bytes; an empty string passes.
    return decoded.toUtf8() == QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::string ToFileText(const std::string& utf8)
{
    if (IsAscii(utf8))
        return utf8;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // A code point above 0xFF has no Latin-1 byte, so the whole text stays UTF-8: "é" alone
    // becomes the byte 0xE9, but a text holding "€" is returned as given.
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return utf8;
    return text.toLatin1().toStdString();
}

std::string FromFileText(const std::string& bytes)
{
    // Anything else takes each byte as the code point of its value: a lone 0xE9 becomes "é", the
    // two bytes C3 A9.
    if (IsAscii(bytes) || IsValidUtf8(bytes))
        return bytes;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8().toStdString();
}

FileState ProjectFileState(const std::string& path)
{
    // Only a regular file is read: a FIFO at the path would wait for a writer.
    if (CRegularFile file; file.Open(path) != OpenResult::Ok)
        return FileState::kSound;
    CIniFile ini(path);
    // A file that won't parse counts as sound too, so Write replaces it without keeping a copy.
    if (!ini.ReadFile())
        return FileState::kSound;
    // Read errors outrank hand edits: a file with both counts as damaged.
    if (!ini.GetReadErrors().empty())
        return FileState::kDamaged;
    return ini.HasHandEdits() ? FileState::kHandEdited : FileState::kSound;
}

bool CTunnelProjectData::Write(const std::string& path) const
{
    const FileState state = ProjectFileState(path);
    if (state != FileState::kSound &&
        !inidamage::KeepCopy(path,
                             inidamage::CopySuffix(state == FileState::kDamaged)))
        return false;
    CIniFile ini(path);
    ini.SetInt(kProjectSection, "Layout", layout, true);
    ini.SetValue(kProjectSection, "Controller", controller, true);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string section = std::to_string(i + 1);
        const CProjectCell& cell = cells[i];
        ini.SetValue(section, "Name", cell.name, true);
        ini.SetInt(section, "IsEmpty", cell.empty, true);
        ini.SetInt(section, "Rotation", cell.rotation, true);
        // Only the description is converted; the name and the controller go out as given.
        ini.SetValue(section, "Description", ToFileText(cell.description), true);
    }
    return ini.WriteFile();
}

ReadResult CTunnelProjectData::Read(const std::string& path, int currentCount)
{
    // A FIFO or a device chosen by mistake is refused before anything waits on it.
    if (CRegularFile file; file.Open(path) != OpenResult::Ok)
        return ReadResult::kUnreadable;
    CIniFile ini(path);
    // Cleared before ReadFile so that a failed read leaves them empty rather than holding the
    // previous file's lines.
    readErrors.clear();
    notes.clear();
    if (!ini.ReadFile())
        return ReadResult::kUnreadable;
    readErrors = ini.GetReadErrors();
    notes = inidamage::Notes(ini);
    if (ini.GetKeyCount() == 0 || ini.GetKeyName(0) != kProjectSection)
        return ReadResult::kNotAProject;
    // The layout or the controller may be cut short: such a project is no project to go by.
    if (ini.IsSectionDamaged(kProjectSection))
        return ReadResult::kUnreadable;
    layout = ini.GetIntDefault(kProjectSection, "Layout", 0);
    CCellGeometry geometry;
    // Seeded with currentCount, the count stays as it is for a layout that ComputeCellGeometry
    // does not know.
    geometry.count = currentCount;
    ComputeCellGeometry(layout, 0, 0, geometry);
    controller = ini.GetStringDefault(kProjectSection, "Controller", "");
    // A negative count gives no cells; every cell starts at the defaults (empty, rotation 0),
    // which a skipped damaged section keeps.
    cells.assign(static_cast<std::size_t>(std::max(geometry.count, 0)), CProjectCell {});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string section = std::to_string(i + 1);
        CProjectCell& cell = cells[i];
        if (ini.IsSectionDamaged(section))
            continue;  // an empty cell: its account may be cut short or another cell's
        cell.name = ini.GetStringDefault(section, "Name", "");
        cell.empty = ini.GetIntDefault(section, "IsEmpty", 1);
        cell.rotation = ini.GetIntDefault(section, "Rotation", 0);
        cell.description = FromFileText(ini.GetStringDefault(section, "Description", ""));
    }
    return ReadResult::kRead;
}

}  // namespace tunnel
