#pragma once
// The reader of the diagnostic XML a camera sends beside each image. It is deliberately not a
// conforming parser: the cameras write files a conforming parser refuses (an unescaped '&' or '<' in a
// code's content, unmatched end tags, a second root), and the data model searches the raw attribute
// text. It knows elements, one raw attribute text and one trimmed value per element, and passes over
// declarations, comments and processing instructions. DTDs and entities are never expanded.
//
// The file comes from the network, so everything is bounded: the file size, the nesting depth and
// the number of elements (CXmlLimits). A parse that meets a limit keeps the tree built so far.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace diagxml {

struct CXmlLimits {
    // Diagnostic files of the cameras are some kilobytes, a tunnel's full scene under a megabyte.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{16} << 20;
    // Deep enough for any scene (camera/image/parcel/symbol/verifier/grade is six levels); bounds the
    // recursion of whoever walks the tree, and of the destructor.
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kMaxElements = 100000;
    static constexpr std::size_t kInitialBuffer = std::size_t{1} << 20;
};

class CXmlElement {
public:
    CXmlElement() = default;
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    ~CXmlElement();

    std::string m_sName;
    std::string m_sAttributes;  // everything after the first space of the start tag, trimmed
    std::string m_sValue;       // the text before the last '<' met while this element was current
    std::vector<std::unique_ptr<CXmlElement>> m_children;
    CXmlElement* m_pParent = nullptr;

    void ClearChildren();
};

class CXmlObject {
public:
    enum TagKind { kTagEmpty = -1, kTagStart = 0, kTagEnd = 1, kTagEmptyElement = 2, kTagProcessing = 3, kTagDeclaration = 4 };

    CXmlObject() { Reset(); }
    CXmlObject(const CXmlObject&) = delete;
    CXmlObject& operator=(const CXmlObject&) = delete;

    void Reset();
    // Always true; malformed text gives a tree shaped by the reading rules. IsTruncated() tells when
    // a limit stopped the parse.
    bool Parse(const char* text, std::size_t n);
    static int ValidateTag(std::string_view tag, std::string& content);

    const CXmlElement& GetRoot() const { return m_root; }
    bool IsTruncated() const { return m_bTruncated; }
    // The text ended before the document did: inside a tag, or without the end tag of the first
    // element (a file cut in transfer or still being written), or it holds no element at all though
    // it isn't blank. The tree holds what came before.
    bool IsIncomplete() const { return m_bIncomplete; }

private:
    void CloseTag(std::string_view tag);
    void OpenElement(std::string_view content);

    CXmlElement m_root;
    CXmlElement* m_pCurrent = &m_root;
    int m_nDepth = 0;  // of the current element below the root
    std::size_t m_nElements = 0;
    bool m_bTruncated = false;
    bool m_bRootEnded = false;
    bool m_bIncomplete = false;
    std::string m_sTag;
    std::string m_sText;
    std::string m_sContent;
};

class CXmlFile {
public:
    CXmlFile();
    CXmlFile(const CXmlFile&) = delete;
    CXmlFile& operator=(const CXmlFile&) = delete;

    // Reads the file named by m_sPath into the buffer. A file that is missing, not a regular file or
    // larger than the limit gives true with length 0 (an empty tree) and the reason in GetLastError();
    // a read error gives false and the previous tree stays.
    bool Read();
    // Read, then Parse when it succeeded.
    bool ReadAndParse();

    std::string m_sPath;
    CXmlObject m_document;

    const char* GetBuffer() const { return m_buffer.get(); }
    std::size_t GetCapacity() const { return m_nCapacity; }
    std::size_t GetLength() const { return m_nLength; }
    const std::string& GetLastError() const { return m_sLastError; }
    bool IsTruncated() const { return m_document.IsTruncated(); }
    bool IsIncomplete() const { return m_document.IsIncomplete(); }

private:
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_nCapacity = 0;
    std::size_t m_nLength = 0;
    std::string m_sLastError;
};

// The text with " \t\n\v\f\r" removed at both ends.
std::string_view TrimXmlSpace(std::string_view text);

}  // namespace diagxml
