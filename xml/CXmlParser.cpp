/*
 * Turns a text or a file into a parsed tree and answers attribute lookups on it. CXmlDocument
 * keeps the path, the prepared text and a refusal flag. ReadFile feeds SetString, SetString blanks
 * control bytes or refuses oversized text, and Parse runs CXmlObject::Parse on whatever text is
 * stored. CXmlParser chains Reset, SetString and Parse in one call and serves GetValue from the
 * root and its direct children.
 */
#include "xml/CXmlParser.h"

#include "xml/KitbagLimits.h"

#include <fstream>
#include <iterator>

namespace kitbag {

namespace {

// Lets GetValue hand back an empty literal for a missing attribute, so it never returns null.
const char* Text(const std::string* value)
{
    return value ? value->c_str() : "";
}

// Tabs, carriage returns and line feeds become spaces, which the blank-only trimming of CXmlObject
// then removes; bytes from 0x80 keep their value because the test uses the unsigned cast.
std::string Prepared(const std::string& text)
{
    std::string prepared = text;
    for (char& c : prepared)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return prepared;
}

} // namespace

int CXmlDocument::ReadFile()
{
    std::ifstream file(m_sPath, std::ios::binary);
    if (!file)
        return 0;
    std::string text;
    // One byte more than the bound is requested: a count of kMaxInput + 1 proves the file too
    // large without reading further, and the stored text stays as it was.
    text.resize(kitbag::kMaxInput + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad() || static_cast<std::size_t>(file.gcount()) > kitbag::kMaxInput)
        return 0;
    text.resize(static_cast<std::size_t>(file.gcount()));
    return SetString(text);
}

int CXmlDocument::SetString(const std::string& text)
{
    m_bRefused = text.size() > kitbag::kMaxInput;
    m_sText = m_bRefused ? std::string() : Prepared(text);
    return m_bRefused ? 0 : 1;
}

void CXmlDocument::Reset()
{
    m_sText.clear();
    m_bRefused = false;
}

int CXmlDocument::Parse()
{
    // The parse runs even after a refusal, so the empty text replaces the previous tree before
    // truncation is reported.
    const int result = m_Object.Parse(m_sText);
    if (m_bRefused) {
        m_Object.SetTruncated();
        return 0;
    }
    return result;
}

bool CXmlParser::FillAndParse(const char* text)
{
    return FillAndParse(std::string(text ? text : ""));
}

bool CXmlParser::FillAndParse(const std::string& text)
{
    m_Document.Reset();
    m_Document.SetString(text);
    return m_Document.Parse() == 1;
}

const char* CXmlParser::GetValue(const char* tag, const char* keyAttribute, const char* keyValue,
                                 const char* valueAttribute)
{
    const std::string key = keyAttribute ? keyAttribute : "";
    const std::string wanted = keyValue ? keyValue : "";
    const std::string valueName = valueAttribute ? valueAttribute : "";
    const CXmlElement* root = m_Document.GetRootElement();
    if (wanted.empty())
        return Text(root->FindAttribute(key));
    const std::string* rootKey = root->FindAttribute(key);
    if (rootKey && *rootKey == wanted)
        return Text(root->FindAttribute(valueName));
    const std::string name = tag ? tag : "";
    for (const auto& child : root->Children()) {
        if (child->Name() != name)
            continue;
        const std::string* childKey = child->FindAttribute(key);
        if (childKey && *childKey == wanted)
            return Text(child->FindAttribute(valueName));
    }
    return "";
}

} // namespace kitbag
