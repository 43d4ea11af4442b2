#pragma once
// The XML reader's document and parser: a forgiving, single-pass reader for short device answers.
// Every text gives a tree; only the bounds of KitbagLimits.h stop a parse, and then the caller
// learns it (FillAndParse false, Truncated() true) instead of working on half a document.

#include "xml/CXmlObject.h"

#include <string>

namespace kitbag {

class CXmlDocument {
public:
    CXmlDocument() = default;
    explicit CXmlDocument(std::string path) : m_sPath(std::move(path)) {}
    virtual ~CXmlDocument() = default;
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    void SetPath(const std::string& path) { m_sPath = path; }
    // Reads the file at the path as the text; 0 when it cannot be read or is too large (the text
    // then stays as it was).
    int ReadFile();
    // Takes `text`, every character below 0x20 as a blank; 0 when it is too large to read (the
    // document is then empty and a parse reports truncation).
    int SetString(const std::string& text);
    void Reset();
    // 1 when the whole text was read, 0 when a bound stopped it.
    int Parse();
    bool Truncated() const { return m_Object.Truncated(); }

    CXmlElement* GetRootElement() { return m_Object.GetRootElement(); }
    CXmlElement* GetFirstChild(CXmlElement* element) { return m_Object.GetFirstChild(element); }
    CXmlElement* FindElement(CXmlElement* element, const std::string& tag) { return m_Object.FindElement(element, tag); }
    CXmlObject& Object() { return m_Object; }

private:
    std::string m_sPath;
    std::string m_sText;
    bool m_bRefused = false;
    CXmlObject m_Object;
};

class CXmlParser {
public:
    CXmlParser() = default;
    virtual ~CXmlParser() = default;
    CXmlParser(const CXmlParser&) = delete;
    CXmlParser& operator=(const CXmlParser&) = delete;

    // Replaces the tree by that of `text`; false when the text was refused or a bound stopped it.
    virtual bool FillAndParse(const char* text);
    bool FillAndParse(const std::string& text);
    bool Truncated() const { return m_Document.Truncated(); }

    // With an empty key value: the root's `keyAttribute`. Else the root's `valueAttribute` when its
    // `keyAttribute` equals `keyValue`, else that of the first direct child named `tag` whose
    // `keyAttribute` equals `keyValue`. Names and values compare with case; empty when nothing
    // fits. The text stays valid until the next parse.
    const char* GetValue(const char* tag, const char* keyAttribute, const char* keyValue,
                         const char* valueAttribute);

    CXmlDocument& Document() { return m_Document; }

private:
    CXmlDocument m_Document;
};

} // namespace kitbag
