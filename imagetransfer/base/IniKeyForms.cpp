#include "imagetransfer/base/IniKeyForms.h"

#include <cctype>

namespace inikeyforms {
namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (Lower(text[i]) != Lower(start[i]))
            return false;
    return true;
}

// Letters, digits and the joiners of the program's own names ("IP-Address"): a name that goes on
// with one of these is another name, not this one followed by its value.
bool IsNameByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// A comment that holds a key's line as the program writes it: "# PwdHash=..." or "; AllowUpload = 0".
bool CommentHoldsKeyLine(std::string_view comment, std::string_view key)
{
    std::string_view text = CIniFile::WithoutOuterBlanks(comment);
    while (!text.empty() && (text.front() == ';' || text.front() == '#' || CIniFile::IsBlank(text.front())))
        text.remove_prefix(1);
    if (!StartsWithNoCase(text, key))
        return false;
    const std::string_view rest = CIniFile::WithoutOuterBlanks(text.substr(key.size()));
    return !rest.empty() && rest.front() == '=';
}

}  // namespace

bool IsSameName(std::string_view written, std::string_view name)
{
    const std::string_view text = CIniFile::WithoutOuterBlanks(written);
    return text.size() == name.size() && StartsWithNoCase(text, name);
}

bool IsOtherForm(std::string_view written, std::string_view name)
{
    return written != name && IsSameName(written, name);
}

bool MayBeMeantAs(const CIniLine& line, std::string_view key)
{
    if (line.kind == CIniLine::Kind::Comment)
        return CommentHoldsKeyLine(line.name, key);
    if (line.kind == CIniLine::Kind::Value && line.name == key)
        return false;
    const std::string_view text = CIniFile::WithoutOuterBlanks(line.name);
    if (text.empty())
        return false;
    if (text.size() <= key.size())
        return StartsWithNoCase(key, text);  // the key itself, or its first letters
    return StartsWithNoCase(text, key) && !IsNameByte(text[key.size()]);
}

}  // namespace inikeyforms
