#pragma once
// The tree of the XML reader: elements with their attributes, character data and children.
// Plain C++ on 8-bit strings; every element owns its children and attributes.

#include <memory>
#include <string>
#include <vector>

namespace kitbag {

class CXmlAttribute {
public:
    CXmlAttribute() = default;
    CXmlAttribute(std::string name, std::string value) : m_sName(std::move(name)), m_sValue(std::move(value)) {}
    virtual ~CXmlAttribute() = default;

    std::string Name() const { return m_sName; }
    std::string Value() const { return m_sValue; }
    const std::string& ValueRef() const { return m_sValue; }

private:
    std::string m_sName;
    std::string m_sValue;
};

class CXmlElement {
public:
    CXmlElement() = default;
    explicit CXmlElement(CXmlElement* parent) : m_pParent(parent) {}
    virtual ~CXmlElement() = default;
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;

    // The value of the first attribute of exactly this name (with case); empty when there is none.
    std::string GetValue(const std::string& attribute) const;
    // The same without a copy; nullptr when there is none.
    const std::string* FindAttribute(const std::string& attribute) const;
    // Reads the attribute text of a start tag (name="value", name='value', name=value, blanks
    // around "=" allowed, entities decoded) and appends what it finds. False when the element
    // would hold more attributes than allowed; what fitted is kept.
    bool FillAttributes(const std::string& attributeText);

    const std::string& Name() const { return m_sName; }
    const std::string& AttributeText() const { return m_sAttributeText; }
    const std::string& Value() const { return m_sValue; }
    CXmlElement* Parent() const { return m_pParent; }
    const std::vector<CXmlAttribute>& Attributes() const { return m_aAttributes; }
    const std::vector<std::unique_ptr<CXmlElement>>& Children() const { return m_aChildren; }

    // Empties the element: name, texts, children, attributes, cursor and parent.
    void Clear();

private:
    friend class CXmlObject;

    std::string m_sName;
    std::string m_sAttributeText;
    std::string m_sValue;
    std::vector<std::unique_ptr<CXmlElement>> m_aChildren;
    std::vector<CXmlAttribute> m_aAttributes;
    CXmlElement* m_pParent = nullptr;
    std::size_t m_nCursor = 0;
    std::string m_sSearchTag;
    bool m_bValueSet = false;  // the character data ends at the first child or the end tag
};

// Decodes the five predefined entities and numeric references up to 0xFF; any other "&" stays.
std::string DecodeEntities(const std::string& text);
} // namespace kitbag
