#pragma once
// Names from outside, such as a camera's primitive names, as value names of a settings file. Most
// names are written as they stand. A name that the reader would not give back as written (its first
// non-blank opens a comment or a section, it holds "=" or a control byte) is written escaped instead:
// each such byte, and "%" itself, as "%" and two hexadecimal digits. The caller keeps escaped names
// apart from plain ones (a section of their own), so that no plain name is ever taken for an escape.

#include <string>
#include <string_view>

namespace iniescapedname {

// True when the line name + "=" + value reads back under this very name; false for an empty name.
bool ReadsBackAsWritten(std::string_view name);
// A form of the name that reads back as written, and that Unescape turns back into the name.
std::string Escape(std::string_view name);
// The name of an escaped form. A "%" without two hexadecimal digits after it stands for itself, so
// that a form edited by hand still names something.
std::string Unescape(std::string_view stored);

}  // namespace iniescapedname
