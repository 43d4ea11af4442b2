/*
 * Tests for the diagnostic XML reader and its file wrapper. A text goes through CXmlObject::Parse,
 * and the resulting tree is compared as a one-line dump or by its shape; IsIncomplete and
 * IsTruncated report cut texts and limits that were hit. ValidateTag is tested on its own as the
 * tag classifier. CXmlFile is tested on real files in a fresh temporary directory, including how
 * its buffer grows and which files it refuses.
 */
#include "ImageTestSupport.h"

#include "DiagXmlDump.h"
#include "imagetransfer/viewer/DiagXml.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

using namespace imagetest;
using namespace diagxml;

namespace {

using diagxmltest::Dump;

// Parses with a fresh object, so no tree or flag carries over from an earlier case.
std::string ParseDump(const std::string& text)
{
    CXmlObject document;
    document.Parse(text.data(), text.size());
    return Dump(document.GetRoot());
}

// Counts how many levels lie below the element, always descending through the last child. For
// "<r><a><b/></a></r>" with r as the root, the result is 2.
int Depth(const CXmlElement& element)
{
    int depth = 0;
    for (const CXmlElement* e = &element; !e->m_children.empty(); e = e->m_children.back().get())
        ++depth;
    return depth;
}

// One row of the table: a label for failure messages, the input text, and the dump expected from
// Dump.
struct ParseCase {
    const char* what;
    const char* text;
    const char* tree;
};

// The reading rules, including where the reader deliberately differs from a conforming parser.
const ParseCase kParseCases[] = {
    {"empty text", "", "[]="},
    {"declaration and comment skipped", "<?xml version=\"1.0\"?><!-- c --><a x=\"1\">t</a>", "a[x=\"1\"]=t"},
    {"dot with attributes", "<r><dot name=\"Info\" pos=\"10 20\"/></r>", "r[]=(dot[name=\"Info\" pos=\"10 20\"]=)"},
    {"dot with only a space", "<r><dot /></r>", "r[]=(dot[]=)"},
    {"tab after the name", "<r><dot\tname=\"a\"/></r>", "r[]=(dot\tname=\"a\"[]=)"},
    {"> inside a value", "<r><dot name=\"a>b\"/></r>", "r[]=(dot[name=\"a]=([]=b\"/))"},
    {"> inside a comment", "<r><!-- a > b --><c/></r>", "r[]=([]=(c[]=))"},
    {"</ inside a comment closes", "<r><a><!-- </x> --></a><b/></r>", "r[]=(a[]=,[]=--,b[]=)"},
    {"second root is a child", "<a/><b/>", "a[]=(b[]=)"},
    {"text after the last child", "<a>x<b/>y</a>", "a[]=y(b[]=)"},
    {"text only before a child", "<a>x<b/></a>", "a[]=(b[]=)"},
    {"entities stay raw", "<a t=\"&amp;\">&lt;x&gt;</a>", "a[t=\"&amp;\"]=&lt;x&gt;"},
    {"single quotes, blanks around =", "<dot name = 'x' pos='1 2'/>", "dot[name = 'x' pos='1 2']="},
    {"CDATA is passed over", "<a><![CDATA[x<y]]></a>", "a[]="},
    {"end tags close whatever is open", "<a><b></c>x</d>t</a>", "a[]=t(b[]=)"},
    {"trimmed value", "<a> \t\r\n x y \v\f</a>", "a[]=x y"},
    {"attribute text trimmed", "<a   k=\"v\"  \t>v</a>", "a[k=\"v\"]=v"},
    {"unescaped & in content", "<s><result>a&b</result></s>", "s[]=(result[]=a&b)"},
    {"unescaped < in content starts a tag", "<s><result>a<b</result></s>", "s[]=(result[]=)"},
};

TEST(DiagXmlTest, ParsesByTheReadingRules)
{
    // The label is streamed into the failure message, so a failing row can be told apart from the
    // others.
    for (const auto& c : kParseCases)
        EXPECT_EQ(ParseDump(c.text), c.tree) << c.what;
}

// A text that stops before the end of its first element, or holds none, is incomplete (a file cut in
// transfer); the cameras' unmatched and missing inner end tags are not.
TEST(DiagXmlTest, TellsAnIncompleteText)
{
    // True means the text stops inside its first element or holds no element at all. A blank text
    // and an empty text are not incomplete, but a declaration with nothing after it is.
    const struct {
        const char* text;
        bool incomplete;
    } cases[] = {
        {"", false},
        {"<a><b/></a>", false},
        {"<a/>", false},
        {"<camera name=\"c\"><image></image></camera >", false},
        {"<a><b></c>x</d>t</a>", false},
        {"<a><b></a>", false},
        {"<?xml version=\"1.0\"?><a><b/>", true},
        {"<a><b x=\"1", true},
        {"<a>text", true},
        {"<camera><image><CodeDMx>1 2 3", true},
        {" \r\n", false},
        {"<?xml version=\"1.0\"?>\r\n", true},
        {"not a diagnostic file", true},
    };
    // Each text gets its own object, so an incomplete flag from one case can't leak into the next.
    for (const auto& c : cases) {
        CXmlObject document;
        document.Parse(c.text, std::strlen(c.text));
        EXPECT_EQ(document.IsIncomplete(), c.incomplete) << c.text;
    }
}

// The kind codes are -1 for no tag, 0 for a start tag, 1 for an end tag, 2 for a self-closing tag,
// 3 for a processing instruction and 4 for a comment. The content is the text between the
// brackets, without the markers. A "<!--" that holds "</" counts as an end tag.
TEST(DiagXmlTest, ClassifiesTags)
{
    struct {
        const char* tag;
        int kind;
        const char* content;
    } const cases[] = {
        {"", -1, ""},        {"<a b>", 0, "a b"},       {"</a>", 1, "a"},  {"<a/>", 2, "a"},
        {"<?x?>", 3, "x?"},  {"<!-- y -->", 4, "-- y --"}, {"<!-- </x>", 1, "-- x"},
    };
    for (const auto& c : cases) {
        std::string content;
        // ValidateTag is called without an object and fills the content through its out parameter.
        EXPECT_EQ(CXmlObject::ValidateTag(c.tag, content), c.kind) << c.tag;
        EXPECT_EQ(content, c.content) << c.tag;
    }
}

// An entity reference must survive as the literal text "&name;" in the value, both for the nested
// internal entities and for an external SYSTEM one.
TEST(DiagXmlTest, EntitiesAreNeverExpanded)
{
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol9 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><lolz>&lol9;</lolz>";
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE foo [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><foo>&xxe;</foo>";
    // The internal subset's '>' ends the declaration tag early; what matters is that no entity grows.
    CXmlObject document;
    document.Parse(laughs.data(), laughs.size());
    // Uses find rather than a whole-tree match, because the declaration ends early and leaves
    // extra nodes whose shape this test doesn't fix.
    EXPECT_NE(Dump(document.GetRoot()).find("lolz[]=&lol9;"), std::string::npos) << Dump(document.GetRoot());
    // The same object is reused for the second text.
    document.Parse(external.data(), external.size());
    EXPECT_NE(Dump(document.GetRoot()).find("foo[]=&xxe;"), std::string::npos) << Dump(document.GetRoot());
}

// 300 nested levels go past the depth limit, and kMaxElements + 1 siblings go past the element
// limit. Either way the tree built up to the limit is kept and the truncated flag is set.
TEST(DiagXmlTest, LimitsStopTheParseAndKeepTheTree)
{
    std::string deep = "<r>";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    CXmlObject document;
    document.Parse(deep.data(), deep.size());
    EXPECT_TRUE(document.IsTruncated());
    // The tree is cut at exactly kMaxDepth levels below the root.
    EXPECT_EQ(Depth(document.GetRoot()), CXmlLimits::kMaxDepth);

    std::string wide = "<r>";
    for (std::size_t i = 0; i <= CXmlLimits::kMaxElements; ++i)
        wide += "<e/>";
    document.Parse(wide.data(), wide.size());
    EXPECT_TRUE(document.IsTruncated());
    // One element more than the limit is written, and exactly kMaxElements children are kept.
    EXPECT_EQ(document.GetRoot().m_children.size(), CXmlLimits::kMaxElements);

    const std::string exact = "<r><a><b/></a></r>";
    document.Parse(exact.data(), exact.size());
    // A later small text clears the truncated flag left by the previous parse.
    EXPECT_FALSE(document.IsTruncated());
}

class DiagXmlFileTest : public ::testing::Test {
protected:
    // Each test gets its own directory, so the file names can't collide between tests.
    void SetUp() override { m_sDir = MakeTempDir(); }
    std::string m_sDir;
};

TEST_F(DiagXmlFileTest, ReadsWholeFilesAndGrowsTheBuffer)
{
    CXmlFile file;
    EXPECT_EQ(file.GetCapacity(), CXmlLimits::kInitialBuffer);
    file.m_sPath = m_sDir + "/missing.xml";
    // A missing file is not a failure. The call returns true with no bytes and an empty root.
    EXPECT_TRUE(file.ReadAndParse());
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(Dump(file.m_document.GetRoot()), "[]=");

    std::string big = "<r>";
    // Built to reach 2 MiB so that it exceeds the initial buffer and forces it to grow.
    while (big.size() < (std::size_t{2} << 20))
        big += "<dot name=\"n\" pos=\"1 2\"/>";
    big += "<last/></r>";
    file.m_sPath = m_sDir + "/big.xml";
    WriteFileBytes(file.m_sPath, big);
    ASSERT_TRUE(file.ReadAndParse());
    EXPECT_EQ(file.GetLength(), big.size());
    // The buffer grows to exactly the file's size, not to a rounded-up amount.
    EXPECT_EQ(file.GetCapacity(), big.size());
    EXPECT_EQ(file.m_document.GetRoot().m_children.back()->m_sName, "last");

    // A smaller file reuses the buffer.
    WriteFileBytes(file.m_sPath, "<a/>");
    ASSERT_TRUE(file.ReadAndParse());
    // The capacity stays at the larger size; the buffer doesn't shrink.
    EXPECT_EQ(file.GetCapacity(), big.size());
    EXPECT_EQ(Dump(file.m_document.GetRoot()), "a[]=");
}

TEST_F(DiagXmlFileTest, RefusesOversizedAndSpecialFiles)
{
    CXmlFile file;
    file.m_sPath = m_sDir + "/huge.xml";
    {
        std::FILE* f = std::fopen(file.m_sPath.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Sparse: 16 MiB + 1 byte without writing them.
        ASSERT_EQ(std::fseek(f, static_cast<long>(CXmlLimits::kMaxFileBytes), SEEK_SET), 0);
        std::fputc('x', f);
        std::fclose(f);
    }
    // Read still returns true for a refused file. The refusal shows only as length 0 and a
    // non-empty last error.
    EXPECT_TRUE(file.Read());
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_FALSE(file.GetLastError().empty());
    // The buffer is not grown for a file it refuses.
    EXPECT_EQ(file.GetCapacity(), CXmlLimits::kInitialBuffer);

    file.m_sPath = m_sDir + "/fifo.xml";
    ASSERT_EQ(::mkfifo(file.m_sPath.c_str(), 0600), 0);
    EXPECT_TRUE(file.Read());  // returns at once, no writer needed
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_FALSE(file.GetLastError().empty());

    // A directory is read as nothing, with length 0.
    file.m_sPath = m_sDir;
    EXPECT_TRUE(file.Read());
    EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace
