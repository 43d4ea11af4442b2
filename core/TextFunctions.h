#pragma once
// Text functions of the parameter model: trimming, token counting, hex <-> decimal,
// character <-> two-digit hex code, and hex code <-> control-character name.
//
// Text conventions (GwString): byte strings, byte-wise comparison, substring by first and last index
// (both included), splitting skips empty fields, token extraction leaves the separator (see
// kit/GwString.h, GwString::token).

#include "kit/GwString.h"

// The hex digit set "0123456789ABCDEF" (upper case only).
extern const char* const g_szHexDigits;
// True when the text is a substring of the hex digit set: a single upper-case hex digit passes, and
// so does an empty text (the test of one character of a pair that may be missing).
bool IsInHexDigitSet(const GwString& character);

// The control-character token table: 34 rows (NUL..USP for 00..1F, SPC for 20, DEL for 7F),
// searched in that order; the first exact match wins.
int ControlTokenCount();
GwString ControlTokenName(int row);  // empty outside 0..33
GwString ControlTokenCode(int row);  // two upper-case hex digits; empty outside 0..33

// Blanks and tab characters removed at the start / at the end.
GwString EraseLeadingWhitespace(const GwString& text);
GwString EraseTrailingWhitespace(const GwString& text);
// Leading '0' characters removed ("0070" -> "70", "000" -> "").
GwString EraseLeadingZeroes(const GwString& text);

// Number of tokens that repeated token extraction takes from a copy of the text until it is
// empty: "" -> 0, "   " -> 1, "a b" -> 2, "a b " -> 3 (a trailing run of separators counts as one
// last, empty token).
int token_count(const GwString& text, const GwString& separators);

// The code of the first character as upper-case hex without leading zeros ("A" -> "41",
// tab -> "9", byte 0xE4 -> "E4"). An empty text gives "0" (the code of the terminating NUL).
GwString Ascii2Hex(const GwString& text);
// Reads a hex number from the start of the text (either case, as scanf's %x) and returns the
// one-character text of its low byte. A text that does not start with a hex digit gives an empty text.
GwString Hex2Ascii(const GwString& hex);
// First blank-separated word: one character -> its code; a two- or three-character control name
// -> its code ("CR" -> "0D"); anything else unchanged.
GwString Token2Hex(const GwString& token);
// First blank-separated word: sorting after "20" and before "7F" (byte-wise text comparison) ->
// the character; a code of the token table -> its name ("0D" -> "CR", "20" -> "SPC"); else unchanged.
GwString Hex2Token(const GwString& hex);

// Hex text to signed decimal text in 32-bit arithmetic (digits beyond the eighth from the right
// contribute nothing, the sum wraps): "1a" -> "26", "" -> "0", "FFFFFFFF" -> "-1". A character that
// is not a hex digit gives "-1".
GwString Hex2Int(const GwString& hex);
// The same, and *ok tells a valid text from one with a non-hex character (the result of which is
// "-1"), so that "FFFFFFFF" and an error can be told apart.
GwString Hex2Int(const GwString& hex, bool* ok);
// The same as a number; *ok (when given) is false for a non-hex character, and the result is then -1.
int Hex2IntNumber(const GwString& hex, bool* ok = nullptr);
// A decimal integer read as atoi reads it (saturating) as upper-case hex without leading zeros;
// a negative number gives its 32-bit two's complement: "255" -> "FF", "-1" -> "FFFFFFFF", "x" -> "0".
GwString Int2Hex(const GwString& text);

// Adds the extension (with its dot) to the last component of the path when it has none yet.
void FileAppendExtension(GwString& path, GwString extension);
