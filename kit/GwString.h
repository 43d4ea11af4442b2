#pragma once
// GwString: the kit's text type. A byte string: the device protocol is 8-bit text, so no encoding
// is assumed and every byte, NUL included, passes unchanged.

#include <compare>
#include <string>
#include <string_view>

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

    // a..z to A..Z; every other byte unchanged.
    GwString upper() const;
    GwString lower() const;
    void makeUpper() { *this = upper(); }

    void clear() { m_sText.clear(); }
    void append(const GwString& text) { m_sText += text.m_sText; }
    void append(char c) { m_sText += c; }
    void insert(int index, const GwString& text);
    void remove(int first, int count);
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

private:
    std::string m_sText;
};
