#pragma once
// CXmlObject: one parsed document - the root element and the scan that builds the tree. The scan
// is a single forward pass without recursion: no DTD is read, so no entity can expand, and every
// bound of KitbagLimits.h stops it with the tree read so far.

#include "xml/CXmlElement.h"

#include <string>

namespace kitbag {

class CXmlObject {
public:
    CXmlObject() = default;
    virtual ~CXmlObject() = default;
    CXmlObject(const CXmlObject&) = delete;
    CXmlObject& operator=(const CXmlObject&) = delete;

    // Builds the tree of `text` (prepared: no characters below 0x20). 1 when the whole text was
    // read, 0 when a bound stopped the scan (Truncated()).
    int Parse(const std::string& text);
    void Reset();
    bool Truncated() const { return m_bTruncated; }
    void SetTruncated() { m_bTruncated = true; }

    CXmlElement* GetRootElement() { return &m_Root; }
    const CXmlElement* GetRootElement() const { return &m_Root; }
    // Walking the children of `parent`; the cursor and the search tag live in `parent`.
    CXmlElement* GetFirstChild(CXmlElement* parent);
    CXmlElement* GetNextSibling(CXmlElement* parent);
    // The first child named `tag`, ignoring case.
    CXmlElement* FindElement(CXmlElement* parent, const std::string& tag);
    CXmlElement* FindNextElement(CXmlElement* parent);

protected:
    // Classifies the text between "<" and ">" and puts the name with its attribute text into
    // `nameText`; one of kitbag::TagKind.
    int ValidateTag(const std::string& tagText, std::string& nameText) const;

private:
    struct Scan;
    bool OpenElement(const std::string& nameText, bool empty);
    void CloseElement();
    void EndCharacterData(std::string& text);
    void KeepTextWithoutTag(const std::string& text);

    CXmlElement m_Root;
    CXmlElement* m_pCurrent = &m_Root;
    int m_nDepth = 0;
    int m_nElements = 0;
    bool m_bTruncated = false;
};

} // namespace kitbag
