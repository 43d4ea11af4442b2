// The XML reader: its reading rules as a table of documents, the convenience query, walking,
// and hostile input that must end inside the bounds.
#include "platform/testing/TestPaths.h"
#include "xml/CXmlParser.h"
#include "xml/KitbagLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace kitbag;

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Copies the name and value pairs so that a whole attribute list, order included, compares in one
// EXPECT_EQ.
Attributes AttributesOf(const CXmlElement& e)
{
    Attributes out;
    for (const CXmlAttribute& a : e.Attributes())
        out.emplace_back(a.Name(), a.Value());
    return out;
}

// One row of the read table: the input and what the root must hold afterwards. The children field
// counts direct children only.
struct ReadCase {
    const char* what;
    // Lets gtest print a failing case by its description instead of its bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }
    std::string text;
    std::string rootName;
    Attributes rootAttributes;
    std::string rootValue;
    std::size_t children;
};

// Where the forgiving single pass used to misread valid XML, the expected column holds what
// ElementTree reads (the older reading is named in the case).
const ReadCase kReadCases[] = {
    {"scan answer with a processing instruction",
     R"(<?xml version="1.0"?><NetScanResult MACAddr="00:06:77:01:02:03"><Item key="IPAddress" value="192.168.0.1"/></NetScanResult>)",
     "NetScanResult", {{"MACAddr", "00:06:77:01:02:03"}}, "", 1},
    {"unquoted value", "<a key=IPAddress/>", "a", {{"key", "IPAddress"}}, "", 0},
    {"blanks around = (once: name 'key ' and value ' \"x')", R"(<a key = "x"/>)", "a", {{"key", "x"}}, "", 0},
    {"unquoted value runs to the next blank (once: a=1b and 1b=2)", "<a a=1b=2/>", "a", {{"a", "1b=2"}}, "", 0},
    {"single quotes, and > / = blanks inside quotes",
     R"(<a s='it "is"' t="x > y/ = z"/>)", "a", {{"s", "it \"is\""}, {"t", "x > y/ = z"}}, "", 0},
    {"comment holding > is skipped whole (once: ended at the >)",
     "<a>x<!-- 1 > 0 -->y</a>", "a", {}, "xy", 0},
    {"mixed content keeps the text before the first child (once: y)", "<a>x<b/>y</a>", "a", {}, "x", 1},
    {"entities decoded (once: kept as written)", R"(<a v="AT&amp;T &lt;&gt;&quot;&apos;&#65;&#x42;">AT&amp;T</a>)",
     "a", {{"v", "AT&T <>\"'AB"}}, "AT&T", 0},
    {"unknown and oversized references stay literal", R"(<a v="&lol9; &#x100; &#0; & &amp">x &nbsp; y</a>)",
     "a", {{"v", "&lol9; &#x100; &#0; & &amp"}}, "x &nbsp; y", 0},
    {"bytes from 0x80 kept (once: blanks)", "<a v=\"Gr\xC3\xBC\xC3\x9F\xE9\">caf\xE9</a>",
     "a", {{"v", "Gr\xC3\xBC\xC3\x9F\xE9"}}, "caf\xE9", 0},
    {"line breaks and tabs read as blanks", "<a v=\"1\t2\n3\">\tx\r\ny\t</a>", "a", {{"v", "1 2 3"}}, "x  y", 0},
    {"CDATA is text, unescaped", "<a><![CDATA[<b>&amp;</b>]]></a>", "a", {}, "<b>&amp;</b>", 0},
    {"DOCTYPE with internal subset skipped",
     "<!DOCTYPE a [<!ENTITY e \"x>y\"><!ELEMENT a ANY>]><a k=\"v\">t</a>", "a", {{"k", "v"}}, "t", 0},
    {"the root's own text replaces the text before it", "junk<a>t</a>", "a", {}, "t", 0},
    {"text before the first tag becomes the root's value (once: dropped)", " leading text <a/>", "a", {},
     "leading text", 0},
    {"< and > never enter a name (once: the root was named <a)", "<<a>>x<=>y<//>", "a", {}, ">x", 1},
    {"closing tags without opening ones are ignored at the root", "<a>t</a></a></b><c/>", "a", {}, "t", 1},
    {"an unfinished tag ends the scan", R"(<a k="v"><b)", "a", {{"k", "v"}}, "", 0},
    {"a name without = is no attribute", "<a checked k=v/>", "a", {{"k", "v"}}, "", 0},
    {"plain text is the root's value", "  OK  plain answer ", "", {}, "OK  plain answer", 0},
    {"text before an unfinished tag is the root's value", "Error 12 <a k=\"v", "", {}, "Error 12", 0},
    {"text after a comment and no tag is the root's value", "<!-- c -->x &amp; y", "", {}, "x & y", 0},
    {"text after the last tag belongs to no value", "<a/>tail", "a", {}, "", 0},
    {"empty text", "", "", {}, "", 0},
};

class KitbagRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KitbagRead, GivesTheTree)
{
    const ReadCase& c = GetParam();
    SCOPED_TRACE(c.what);
    CXmlParser parser;
    // Every row must parse fully, the unfinished-tag rows included, because only a bound makes a
    // parse fail. Take "<<a>>x<=>y<//>": the tag text "<a" loses its "<" and names the root a, and
    // ">x" becomes the root's value. Then "=" opens a child whose value is "y", and "//" closes
    // it, which leaves one child.
    ASSERT_TRUE(parser.FillAndParse(c.text));
    const CXmlElement* root = parser.Document().GetRootElement();
    EXPECT_EQ(root->Name(), c.rootName);
    EXPECT_EQ(AttributesOf(*root), c.rootAttributes);
    EXPECT_EQ(root->Value(), c.rootValue);
    EXPECT_EQ(root->Children().size(), c.children);
}

// Numbered names are used because gtest names may not hold the blanks and punctuation of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(Rules, KitbagRead, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::to_string(info.index); });

// The root carries key and value itself, and the children include a wrong tag, a repeated key and
// a nested Item, so each branch of GetValue can be reached.
const char* const kScanAnswer =
    R"(<?xml version="1.0"?><NetScanResult MACAddr="00:06:77:01:02:03" key="self" value="root">)"
    R"(<Item key="IPAddress" value="192.168.0.1"/><Other key="IPMask" value="wrong tag"/>)"
    R"(<Item key="IPMask" value="255.255.255.0"/><Item key="IPMask" value="second"/>)"
    R"(<Group><Item key="Deep" value="not a direct child"/></Group></NetScanResult>)";

// For IPMask, the Other child is passed over by its tag and the second Item is never reached,
// which gives 255.255.255.0. For self, the root matches before any child is looked at.
TEST(Kitbag, GetValueFollowsTheFiveSteps)
{
    CXmlParser parser;
    ASSERT_TRUE(parser.FillAndParse(kScanAnswer));
    struct {
        const char* tag;
        const char* key;
        const char* keyValue;
        const char* valueAttribute;
        std::string expected;
    } const cases[] = {
        {"NetScanResult", "MACAddr", "", "", "00:06:77:01:02:03"}, // empty key value: the root's key attribute
        {"Item", "key", "self", "value", "root"},                  // the root itself matches
        {"Item", "key", "IPAddress", "value", "192.168.0.1"},
        {"Item", "key", "ipaddress", "value", ""},                 // values compare with case
        {"item", "key", "IPAddress", "value", ""},                 // so do tags
        {"Item", "key", "IPMask", "value", "255.255.255.0"},       // the first of the right tag
        {"Item", "key", "Deep", "value", ""},                      // direct children only
        {"Item", "key", "IPAddress", "missing", ""},
        {"Item", "key", "Absent", "value", ""},
    };
    // Wrapping the result in std::string compares the texts, not the pointers.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(parser.GetValue(c.tag, c.key, c.keyValue, c.valueAttribute)), c.expected)
            << c.tag << " " << c.keyValue;
}

TEST(Kitbag, WalkingAndFindingIgnoreCaseOnlyInFindElement)
{
    CXmlParser parser;
    ASSERT_TRUE(parser.FillAndParse(kScanAnswer));
    CXmlDocument& doc = parser.Document();
    CXmlElement* root = doc.GetRootElement();
    std::vector<std::string> names;
    // GetFirstChild resets the root's cursor and each GetNextSibling advances it. FindElement and
    // FindNextElement move that same cursor, so the walk must end before the search starts.
    for (CXmlElement* e = doc.GetFirstChild(root); e; e = doc.Object().GetNextSibling(root))
        names.push_back(e->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Item", "Other", "Item", "Item", "Group"}));

    CXmlElement* first = doc.FindElement(root, "item");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetValue("key"), "IPAddress");
    // Attribute names compare with case even though FindElement ignores case in tags.
    EXPECT_EQ(first->GetValue("KEY"), "");
    int found = 1;
    while (doc.Object().FindNextElement(root))
        ++found;
    // found starts at 1 for the element FindElement already returned. The three Item children
    // match; Other and Group do not.
    EXPECT_EQ(found, 3);
    EXPECT_EQ(doc.FindElement(root, "nothing"), nullptr);
}

TEST(Kitbag, ASecondParseHoldsNothingOfTheFirst)
{
    CXmlParser parser;
    ASSERT_TRUE(parser.FillAndParse(kScanAnswer));
    // The same parser is used for the second text. CXmlObject::Parse clears the old tree first, so
    // nothing of the scan answer can satisfy the queries below.
    ASSERT_TRUE(parser.FillAndParse("<IPConfigResult><Item key=\"Success\" value=\"TRUE\"/></IPConfigResult>"));
    EXPECT_EQ(std::string(parser.GetValue("NetScanResult", "MACAddr", "", "")), "");
    EXPECT_EQ(std::string(parser.GetValue("Item", "key", "IPAddress", "value")), "");
    EXPECT_EQ(std::string(parser.GetValue("Item", "key", "Success", "value")), "TRUE");
    EXPECT_EQ(parser.Document().GetRootElement()->Children().size(), 1u);
}

std::string Repeat(const std::string& part, std::size_t count)
{
    std::string out;
    // Reserves once, since the nesting case joins 100000 pieces.
    out.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += part;
    return out;
}

// Worked numbers: 65 "<a>" name the root and nest 64 children, the deepest opened at depth 63, so
// the text fits. "<r>" plus 9999 empty elements counts exactly 10000, and one more is refused. 65
// attributes exceed 64. 10 MiB exceeds kMaxInput and is refused unread, which leaves an empty
// tree.
TEST(Kitbag, BoundsStopTheParseAndSaySo)
{
    struct {
        const char* what;
        std::string text;
        bool complete;
    } const cases[] = {
        {"nesting at the bound", Repeat("<a>", kitbag::kMaxDepth + 1), true},
        {"100 000 nested elements", Repeat("<a>", 100000), false},
        {"elements at the bound", "<r>" + Repeat("<a/>", kitbag::kMaxElements - 1) + "</r>", true},
        {"one element too many", "<r>" + Repeat("<a/>", kitbag::kMaxElements) + "</r>", false},
        {"too many attributes", "<a " + Repeat("k=\"v\" ", kitbag::kMaxAttributes + 1) + "/>", false},
        {"input of 10 MiB refused", "<a>" + std::string(10 * 1024 * 1024, 'x') + "</a>", false},
    };
    for (const auto& c : cases) {
        CXmlParser parser;
        // The result and Truncated are both checked, so a bound must show up in both.
        EXPECT_EQ(parser.FillAndParse(c.text), c.complete) << c.what;
        EXPECT_EQ(parser.Truncated(), !c.complete) << c.what;
    }
}

TEST(Kitbag, HostileDocumentsEndWithoutExpansion)
{
    // A value of (almost) the largest input that is read at all.
    const std::string filler(kitbag::kMaxInput - 32, 'x');
    CXmlParser big;
    // With 6 bytes before the filler and 3 after, the text is kMaxInput - 23 bytes long, under the
    // bound, so the value of kMaxInput - 32 bytes comes back whole.
    ASSERT_TRUE(big.FillAndParse("<a v=\"" + filler + "\"/>"));
    EXPECT_EQ(big.Document().GetRootElement()->GetValue("v").size(), filler.size());

    // Builds nine entity levels of ten references each. The DOCTYPE with its bracketed subset is
    // skipped whole, so no reference is ever expanded.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&lol" + std::string(i > 1 ? std::to_string(i - 1) : "") + ";";
        laughs += "\">";
    }
    laughs += "]><lolz a=\"&lol9;\">&lol9;</lolz>";
    CXmlParser parser;
    ASSERT_TRUE(parser.FillAndParse(laughs));
    // &lol9; is not a predefined entity, so both the character data and the attribute keep it
    // literally.
    EXPECT_EQ(parser.Document().GetRootElement()->Value(), "&lol9;");
    EXPECT_EQ(parser.Document().GetRootElement()->GetValue("a"), "&lol9;");

    CXmlParser unterminated;  // quotes, comments and CDATA that never close end the text
    // Each of these texts, the DOCTYPE and the processing instruction included, runs to the end of
    // the text. No bound is hit, so every parse still succeeds on the reused parser.
    for (const char* text : {"<a v=\"never closed", "<a><!-- open", "<a><![CDATA[open", "<!DOCTYPE [", "<?pi"})
        EXPECT_TRUE(unterminated.FillAndParse(text)) << text;
}

TEST(Kitbag, ReadFileRefusesWhatItCannotRead)
{
    // A path that cannot be opened gives 0. A file that is read whole then parses like a string.
    CXmlDocument missing("/nonexistent/dir/file.xml");
    EXPECT_EQ(missing.ReadFile(), 0);
    CXmlDocument corpus(testpaths::Join(DXP_SOURCE_DIR, "/xml/tests/corpus/doctype.xml"));
    ASSERT_EQ(corpus.ReadFile(), 1);
    ASSERT_EQ(corpus.Parse(), 1);
    EXPECT_EQ(corpus.GetRootElement()->Name(), "note");
}

} // namespace
