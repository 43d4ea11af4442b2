#pragma once
// GwString: the kit's text type. A byte string: the device protocol is 8-bit text, so no encoding
// is assumed and every byte, NUL included, passes unchanged.

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class QString;

class GwString {
public:
    GwString() = default;
    GwString(const char* text) : m_sText(text ? text : "") {}
    GwString(const char* data, int length) : m_sText(data, length > 0 ? static_cast<size_t>(length) : 0) {}
    GwString(std::string text) : m_sText(std::move(text)) {}
    GwString(std::string_view text) : m_sText(text) {}
    explicit GwString(char c) : m_sText(1, c) {}

    int length() const { return static_cast<int>(m_sText.size()); }
    bool isEmpty() const { return m_sText.empty(); }
    const char* c_str() const { return m_sText.c_str(); }
    const std::string& str() const { return m_sText; }
    std::string_view view() const { return m_sText; }

    // The byte at index, or NUL outside the text.
    char at(int index) const;
    char operator[](int index) const { return at(index); }
    void setAt(int index, char c);

    // Characters first..last, both included; an invalid range yields an empty text.
    GwString subString(int first, int last) const;
    GwString left(int count) const;
    GwString right(int count) const;
    GwString mid(int first) const;

    // Index of the first occurrence at or after from, or -1.
    int find(char c, int from = 0) const;
    int find(const GwString& text, int from = 0) const;
    int findLast(char c) const;
    bool contains(const GwString& text) const { return find(text) >= 0; }
    bool startsWith(const GwString& text) const { return m_sText.starts_with(text.m_sText); }
    bool endsWith(const GwString& text) const { return m_sText.ends_with(text.m_sText); }

    // Fields split at any of the separators, empty fields skipped: field i is the i-th non-empty one.
    int fieldCount(const GwString& separators) const;
    GwString field(int index, const GwString& separators) const;
    // Removes and returns the next token: leading separators are skipped, the separator after the
    // token stays in the text. A text of separators only yields an empty token and becomes empty.
    GwString nextToken(const GwString& separators);
    // The kit's name of the same operation ("the kit's tokenizer").
    GwString token(const GwString& separators) { return nextToken(separators); }

    // a..z to A..Z; every other byte unchanged.
    GwString upper() const;
    GwString lower() const;
    void makeUpper() { *this = upper(); }

    void clear() { m_sText.clear(); }
    void append(const GwString& text) { m_sText += text.m_sText; }
    void append(char c) { m_sText += c; }
    void insert(int index, const GwString& text);
    void remove(int first, int count);
    // Removes the characters first..last, both included; a range outside the text removes nothing.
    void removeRange(int first, int last);
    void truncate(int length);
    int replaceAll(const GwString& what, const GwString& with);

    GwString& operator+=(const GwString& text) { append(text); return *this; }
    GwString& operator+=(char c) { append(c); return *this; }
    friend GwString operator+(GwString a, const GwString& b) { a += b; return a; }
    friend GwString operator+(GwString a, const char* b) { a += GwString(b); return a; }
    friend GwString operator+(const char* a, const GwString& b) { return GwString(a) + b; }

    // Byte-wise, case-sensitive, as strcmp.
    friend bool operator==(const GwString& a, const GwString& b) = default;
    friend bool operator==(const GwString& a, const char* b) { return a.m_sText == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const GwString& a, const GwString& b);
    int compare(const GwString& other) const;

    // Leading blanks, optional sign and decimal digits, as atoi reads them; saturates instead of
    // overflowing. A text without digits gives 0.
    int toInt() const;
    long long toLongLong() const;
    static GwString number(long long value);

    // A leading decimal floating-point number as atof reads it (leading blanks, sign, digits, point,
    // exponent; "inf"/"nan"); 0 when there is none. Independent of the C locale: the point is '.'.
    double toDouble() const;
    // The number as "%.15lg" prints it in the C locale: 0.1 -> "0.1", 1e20 -> "1e+20", 2.5 -> "2.5".
    static GwString fromDouble(double value);
    // printf-style formatting (integers and texts; floating-point output follows the C locale).
    static GwString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // Qt's text with Latin-1, byte for byte; characters outside Latin-1 become '?'.
    QString toQString() const;
    static GwString fromQString(const QString& text);

private:
    std::string m_sText;
};

// Writes the bytes unchanged (also lets test frameworks print texts).
std::ostream& operator<<(std::ostream& out, const GwString& text);

template <>
struct std::hash<GwString> {
    size_t operator()(const GwString& text) const noexcept { return std::hash<std::string>()(text.str()); }
};
