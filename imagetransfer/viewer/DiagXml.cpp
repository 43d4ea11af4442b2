/*
 * Reads a diagnostic XML file into a bounded buffer and builds an element tree from it in one
 * lenient pass. CXmlFile::Read fills the buffer, then CXmlObject::Parse scans it. Text collects in
 * m_sText, or in m_sTag while inside a tag. Each '<' stores the trimmed text as the current
 * element's value, and each '>' hands the tag to CloseTag, which classifies it with ValidateTag
 * and enters or leaves elements. m_pCurrent, m_nDepth and m_nElements are parse state that Reset
 * restores before every parse.
 */
#include "imagetransfer/viewer/DiagXml.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diagxml {

namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

// Moves both ends inward past whitespace. An all-space text leaves begin equal to end and gives an
// empty view into the caller's text.
std::string_view TrimXmlSpace(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsXmlSpace(text[begin]))
        ++begin;
    while (end > begin && IsXmlSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

CXmlElement::~CXmlElement()
{
    ClearChildren();
}

void CXmlElement::ClearChildren()
{
    // Depth is bounded by the parse, but destroy iteratively anyway: children are detached level by
    // level so no destructor recurses more than once.
    std::vector<std::unique_ptr<CXmlElement>> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        std::unique_ptr<CXmlElement> element = std::move(pending.back());
        pending.pop_back();
        // The popped element's children move onto the stack before it is destroyed at the end of
        // this loop body, so its own destructor finds m_children already empty.
        for (auto& child : element->m_children)
            pending.push_back(std::move(child));
        element->m_children.clear();
    }
}

void CXmlObject::Reset()
{
    m_root.ClearChildren();
    m_root.m_sName.clear();
    m_root.m_sAttributes.clear();
    m_root.m_sValue.clear();
    m_root.m_pParent = nullptr;
    m_pCurrent = &m_root;
    m_nDepth = 0;
    m_nElements = 0;
    m_bTruncated = false;
    m_bRootEnded = false;
    m_bIncomplete = false;
}

// For "<a b='1'/>" the loop collects "a b='1'/". The '>' after '/' then makes it kTagEmptyElement
// and drops the '/', leaving "a b='1'". For "</a>" the '/' after '<' sets kTagEnd and is not kept,
// so content is "a". A tag with none of these markers stays kTagStart.
int CXmlObject::ValidateTag(std::string_view tag, std::string& content)
{
    content.clear();
    if (tag.empty())
        return kTagEmpty;
    int kind = kTagStart;
    char previous = '\0';
    bool hasPrevious = false;
    for (char c : tag) {
        if (hasPrevious && previous == '<') {
            if (c == '?')
                kind = kTagProcessing;
            else if (c == '!')
                kind = kTagDeclaration;
            else if (c == '/')
                kind = kTagEnd;
            else if (c != '<' && c != '>')
                content.push_back(c);
        } else if (hasPrevious && previous == '/' && c == '>') {
            kind = kTagEmptyElement;
            if (!content.empty())
                content.pop_back();
        } else if (c != '<' && c != '>') {
            content.push_back(c);
        }
        previous = c;
        hasPrevious = true;
    }
    return kind;
}

void CXmlObject::OpenElement(std::string_view content)
{
    // Only a plain space separates the name; a tab or newline after the name stays part of it.
    const std::size_t space = content.find(' ');
    const std::string_view name = content.substr(0, space);
    const std::string_view attributes =
        space == std::string_view::npos ? std::string_view{} : TrimXmlSpace(content.substr(space + 1));
    // The first start tag fills m_root itself instead of adding a child, so the root counts toward
    // neither the depth nor the element count.
    if (m_root.m_sName.empty()) {
        m_root.m_sName.assign(name);
        m_root.m_sAttributes.assign(attributes);
        return;
    }
    // The element over the limit is dropped, and m_bTruncated ends Parse's loop with the tree
    // built so far.
    if (m_nDepth >= CXmlLimits::kMaxDepth || m_nElements >= CXmlLimits::kMaxElements) {
        m_bTruncated = true;
        return;
    }
    auto element = std::make_unique<CXmlElement>();
    element->m_sName.assign(name);
    element->m_sAttributes.assign(attributes);
    element->m_pParent = m_pCurrent;
    m_pCurrent->m_children.push_back(std::move(element));
    m_pCurrent = m_pCurrent->m_children.back().get();
    ++m_nDepth;
    ++m_nElements;
}

void CXmlObject::CloseTag(std::string_view tag)
{
    const int kind = ValidateTag(tag, m_sContent);
    const bool opensRoot = m_root.m_sName.empty() && (kind == kTagStart || kind == kTagEmptyElement);
    if (kind == kTagStart || kind == kTagEmptyElement)
        OpenElement(m_sContent);
    // The end of the first element is what a whole file has; the cameras' unmatched end tags
    // elsewhere don't change that.
    if ((opensRoot && kind == kTagEmptyElement)
        || (kind == kTagEnd && !m_root.m_sName.empty()
            && std::string_view(m_sContent).substr(0, m_sContent.find(' ')) == m_root.m_sName))
        m_bRootEnded = true;
    if (m_bTruncated)
        return;
    // An end tag leaves one level whatever name it carries, and an empty element leaves the level
    // OpenElement just entered. At the root there is no parent, so extra end tags change nothing.
    if ((kind == kTagEnd || kind == kTagEmptyElement) && m_pCurrent->m_pParent) {
        m_pCurrent = m_pCurrent->m_pParent;
        --m_nDepth;
    }
}

bool CXmlObject::Parse(const char* text, std::size_t n)
{
    Reset();
    m_sTag.clear();
    m_sText.clear();
    bool inTag = false;
    std::size_t i = 0;
    while (i < n && !m_bTruncated) {
        // Runs of ordinary bytes go to the tag or the text in one append.
        std::size_t runEnd = i;
        while (runEnd < n && text[runEnd] != '<' && text[runEnd] != '>')
            ++runEnd;
        if (runEnd > i) {
            (inTag ? m_sTag : m_sText).append(text + i, runEnd - i);
            i = runEnd;
            continue;
        }
        // The text since the last tag replaces the current element's value. In
        // "<a>x<b>y</b>z</a>", a first gets "x" and b gets "y", and then a ends with "z".
        if (text[i] == '<') {
            m_sTag.push_back('<');
            m_pCurrent->m_sValue.assign(TrimXmlSpace(m_sText));
            m_sText.clear();
            inTag = true;
        } else {
            m_sTag.push_back('>');
            CloseTag(m_sTag);
            m_sTag.clear();
            inTag = false;
        }
        ++i;
    }
    // A text that holds something but no element at all (a file cut after its declaration, or not
    // XML) is no more complete than one cut inside its first element.
    const bool noElement = m_root.m_sName.empty() && !TrimXmlSpace(std::string_view(text, n)).empty();
    // "<a><b" is incomplete because it ends inside a tag, and "<a></b>" is incomplete because no
    // end tag names the root. An empty or blank text is not incomplete, and neither is a truncated
    // parse.
    m_bIncomplete =
        !m_bTruncated && ((inTag && !m_sTag.empty()) || (!m_root.m_sName.empty() && !m_bRootEnded) || noElement);
    return true;
}

CXmlFile::CXmlFile() : m_buffer(new char[CXmlLimits::kInitialBuffer]), m_nCapacity(CXmlLimits::kInitialBuffer) {}

bool CXmlFile::Read()
{
    m_nLength = 0;
    m_sLastError.clear();
    // Read-only and non-blocking: the server names a file only once it is complete, so no exclusive
    // open is needed, and a FIFO planted under the name can't stall the thread.
    FileDescriptor file(::open(m_sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        m_sLastError = "cannot open " + m_sPath + ": " + std::strerror(errno);
        return true;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        m_sLastError = m_sPath + " is not a regular file";
        return true;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > CXmlLimits::kMaxFileBytes) {
        m_sLastError = m_sPath + " is larger than 16 MiB";
        return true;
    }
    // The buffer only grows; a smaller file reuses it, and m_nLength, not the capacity, marks the
    // valid bytes.
    if (size > m_nCapacity) {
        m_buffer.reset(new char[size]);
        m_nCapacity = size;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(file.Get(), m_buffer.get() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_sLastError = "cannot read " + m_sPath + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;  // the file shrank meanwhile: parse what is there
        done += static_cast<std::size_t>(got);
    }
    m_nLength = done;
    return true;
}

// When Read fails, Parse is skipped and m_document keeps the previous tree; an open or size
// failure parses zero bytes into an empty tree.
bool CXmlFile::ReadAndParse()
{
    if (!Read())
        return false;
    return m_document.Parse(m_buffer.get(), m_nLength);
}

}  // namespace diagxml
