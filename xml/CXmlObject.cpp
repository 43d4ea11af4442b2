#include "xml/CXmlObject.h"

#include "xml/KitbagLimits.h"

#include <cstring>
#include <string_view>

namespace kitbag {

namespace {

bool StartsWith(const std::string& text, std::size_t at, std::string_view lead)
{
    return text.compare(at, lead.size(), lead) == 0;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (lower(ca) != lower(cb))
            return false;
    }
    return true;
}

// The position of the ">" that ends the tag opened at `lt`, passing over quoted attribute values
// (a quote counts only where a value begins, after "=" and blanks); npos when the text ends first.
std::size_t TagEnd(const std::string& text, std::size_t lt)
{
    bool afterEquals = false;
    for (std::size_t i = lt + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>')
            return i;
        if (afterEquals && (c == '"' || c == '\'')) {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string::npos)
                return std::string::npos;
            i = close;
            afterEquals = false;
        } else if (c == '=') {
            afterEquals = true;
        } else if (c != ' ') {
            afterEquals = false;
        }
    }
    return std::string::npos;
}

// The end of a "<!DOCTYPE ...>" with its internal subset in brackets, quoted texts passed over.
std::size_t DeclarationEnd(const std::string& text, std::size_t lt)
{
    int brackets = 0;
    for (std::size_t i = lt + 2; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string::npos)
                return std::string::npos;
            i = close;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']' && brackets > 0) {
            --brackets;
        } else if (c == '>' && brackets == 0) {
            return i;
        }
    }
    return std::string::npos;
}

// One past the end of `close` searched from `from`; the text's end when it is missing.
std::size_t PastClosing(const std::string& text, std::size_t from, std::string_view close)
{
    const std::size_t at = text.find(close, from);
    return at == std::string::npos ? text.size() : at + close.size();
}

} // namespace

void CXmlObject::Reset()
{
    m_Root.Clear();
    m_pCurrent = &m_Root;
    m_nDepth = 0;
    m_nElements = 0;
    m_bTruncated = false;
}

int CXmlObject::ValidateTag(const std::string& rawTagText, std::string& nameText) const
{
    nameText.clear();
    // "<" never enters a name: the text between "<" and ">" may hold more of them on garbage such as
    // "<<a>". A ">" is here only inside a quoted value, where valid XML may hold it.
    std::string tagText = rawTagText;
    std::erase(tagText, '<');
    if (tagText.empty())
        return kitbag::kTagNone;
    switch (tagText.front()) {
    case '?':
        nameText = tagText;
        return kitbag::kTagInstruction;
    case '!':
        nameText = tagText.substr(1);
        return kitbag::kTagDeclaration;
    case '/':
        nameText = Trimmed(tagText.substr(1));
        return kitbag::kTagClose;
    default:
        break;
    }
    if (tagText.back() == '/') {
        nameText = Trimmed(tagText.substr(0, tagText.size() - 1));
        return kitbag::kTagEmpty;
    }
    nameText = Trimmed(tagText);
    return kitbag::kTagOpen;
}

void CXmlObject::EndCharacterData(std::string& text)
{
    if (!m_pCurrent->m_bValueSet) {
        m_pCurrent->m_sValue = Trimmed(text);
        m_pCurrent->m_bValueSet = true;
    }
    text.clear();
}

bool CXmlObject::OpenElement(const std::string& nameText, bool empty)
{
    CXmlElement* element = m_pCurrent;
    const bool namesRoot = m_Root.m_sName.empty() && m_Root.m_aChildren.empty();
    if (!namesRoot) {
        if (m_nDepth >= kitbag::kMaxDepth || m_nElements >= kitbag::kMaxElements)
            return false;
        m_pCurrent->m_aChildren.push_back(std::make_unique<CXmlElement>(m_pCurrent));
        element = m_pCurrent->m_aChildren.back().get();
    }
    ++m_nElements;
    // Text before the first tag stays the root's value until the root's own character data ends.
    if (namesRoot)
        element->m_bValueSet = false;
    const std::size_t blank = nameText.find(' ');
    element->m_sName = nameText.substr(0, blank);
    if (blank != std::string::npos) {
        element->m_sAttributeText = Trimmed(nameText.substr(blank + 1));
        if (!element->FillAttributes(element->m_sAttributeText))
            return false;
    }
    if (!namesRoot && !empty) {
        m_pCurrent = element;
        ++m_nDepth;
    }
    if (empty)
        element->m_bValueSet = true;
    return true;
}

void CXmlObject::CloseElement()
{
    if (m_pCurrent->m_pParent) {
        m_pCurrent = m_pCurrent->m_pParent;
        --m_nDepth;
    }
}

int CXmlObject::Parse(const std::string& text)
{
    Reset();
    std::string characterData;
    std::string nameText;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            // Text after the last tag belongs to no element's value, unless no tag came at all.
            characterData += kitbag::DecodeEntities(text.substr(i));
            break;
        }
        characterData += kitbag::DecodeEntities(text.substr(i, lt - i));
        if (StartsWith(text, lt, "<!--")) {
            i = PastClosing(text, lt + 4, "-->");
            continue;
        }
        if (StartsWith(text, lt, "<![CDATA[")) {
            const std::size_t end = text.find("]]>", lt + 9);
            characterData.append(text, lt + 9, end == std::string::npos ? std::string::npos : end - lt - 9);
            i = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        if (StartsWith(text, lt, "<?")) {
            i = PastClosing(text, lt + 2, "?>");
            continue;
        }
        if (StartsWith(text, lt, "<!")) {
            const std::size_t end = DeclarationEnd(text, lt);
            i = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        const std::size_t gt = TagEnd(text, lt);
        if (gt == std::string::npos)
            break;  // an unfinished tag ends the text
        i = gt + 1;
        EndCharacterData(characterData);
        const int kind = ValidateTag(text.substr(lt + 1, gt - lt - 1), nameText);
        if (kind == kitbag::kTagOpen || kind == kitbag::kTagEmpty) {
            if (nameText.empty())
                continue;
            if (!OpenElement(nameText, kind == kitbag::kTagEmpty)) {
                m_bTruncated = true;
                return 0;
            }
        } else if (kind == kitbag::kTagClose) {
            CloseElement();
        }
    }
    KeepTextWithoutTag(characterData);
    return 1;
}

void CXmlObject::KeepTextWithoutTag(const std::string& text)
{
    // A plain-text answer, or text ending in an unfinished tag, is the root's value: the text
    // before the first tag, which no complete tag ever ended.
    if (m_Root.m_sName.empty() && m_Root.m_aChildren.empty() && !m_Root.m_bValueSet)
        m_Root.m_sValue = Trimmed(text);
}

CXmlElement* CXmlObject::GetFirstChild(CXmlElement* parent)
{
    if (!parent)
        return nullptr;
    parent->m_nCursor = 0;
    return GetNextSibling(parent);
}

CXmlElement* CXmlObject::GetNextSibling(CXmlElement* parent)
{
    if (!parent || parent->m_nCursor >= parent->m_aChildren.size())
        return nullptr;
    return parent->m_aChildren[parent->m_nCursor++].get();
}

CXmlElement* CXmlObject::FindElement(CXmlElement* parent, const std::string& tag)
{
    if (!parent)
        return nullptr;
    parent->m_sSearchTag = tag;
    parent->m_nCursor = 0;
    return FindNextElement(parent);
}

CXmlElement* CXmlObject::FindNextElement(CXmlElement* parent)
{
    if (!parent)
        return nullptr;
    while (parent->m_nCursor < parent->m_aChildren.size()) {
        CXmlElement* child = parent->m_aChildren[parent->m_nCursor++].get();
        if (EqualNoCase(child->m_sName, parent->m_sSearchTag))
            return child;
    }
    return nullptr;
}

} // namespace kitbag
