#pragma once
// How a line a person wrote relates to a name that a settings file's loader reads. The reader compares
// names exactly, as the program writes them; a person may write one in another case, indented, with
// blanks around "=", without "=", or cut short. The loaders use this to name such a line, or to refuse
// what it may have said.

#include "imagetransfer/base/IniFile.h"

#include <cstddef>
#include <string_view>

namespace inikeyforms {

// A file full of such lines names its first few; more of them say nothing new.
inline constexpr std::size_t kMaxNamed = 20;

// Equal once the blanks at either end are dropped and case is ignored.
bool IsSameName(std::string_view written, std::string_view name);
// The same name written in another form: equal as IsSameName, but not exactly.
bool IsOtherForm(std::string_view written, std::string_view name);
// The line may have been meant as the key's value, though the reader does not take it as that: the
// key's name in another form, the key followed by a blank or a sign in place of "=", the key cut
// short, or a comment holding the key's line ("# PwdHash=..."). A value line of the key itself is
// taken and not meant here.
bool MayBeMeantAs(const CIniLine& line, std::string_view key);

}  // namespace inikeyforms
