// One program with both XML readers: the device-answer reader (kitbag) and PictureDrop's diagnostic
// reader (diagxml) each keep their CXmlObject and CXmlElement in a namespace of their own, so both
// link into one program and each reads with its own classes. On valid XML without mixed content
// both readers give the same tree: element names, attribute text, values and children.
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/tests/DiagXmlDump.h"
#include "xml/CXmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

static_assert(!std::is_same_v<kitbag::CXmlElement, diagxml::CXmlElement>);
static_assert(!std::is_same_v<kitbag::CXmlObject, diagxml::CXmlObject>);

namespace {

// name[attribute text]=value(children), the shape of a tree in one line.
std::string Dump(const kitbag::CXmlElement& element)
{
    std::string text = element.Name() + "[" + element.AttributeText() + "]=" + element.Value();
    if (!element.Children().empty()) {
        text += "(";
        for (std::size_t i = 0; i < element.Children().size(); ++i)
            text += (i ? "," : "") + Dump(*element.Children()[i]);
        text += ")";
    }
    return text;
}

using diagxmltest::Dump;

struct Document {
    const char* what;
    const char* text;
    const char* tree;
};

const Document kDocuments[] = {
    {"a scan answer",
     R"(<?xml version="1.0"?><NetScanResult MACAddr="00:06:77:01:02:03">)"
     R"(<Item key="IPAddress" value="192.168.0.1"/><Item key="IPMask" value="255.255.255.0"/></NetScanResult>)",
     R"(NetScanResult[MACAddr="00:06:77:01:02:03"]=(Item[key="IPAddress" value="192.168.0.1"]=,)"
     R"(Item[key="IPMask" value="255.255.255.0"]=))"},
    {"a diagnostic record",
     "<Diag>\n  <Camera Device=\"Mpt105-3\"/>\n  <Code>\n    <Pos>10 20</Pos>\n    <Text>ABC</Text>\n  </Code>\n</Diag>\n",
     R"(Diag[]=(Camera[Device="Mpt105-3"]=,Code[]=(Pos[]=10 20,Text[]=ABC)))"},
    {"deep nesting with a value at the bottom", "<a><b><c><d>x</d></c></b></a>", "a[]=(b[]=(c[]=(d[]=x)))"},
};

TEST(BothXmlReaders, ReadValidXmlToTheSameTree)
{
    for (const Document& d : kDocuments) {
        SCOPED_TRACE(d.what);
        kitbag::CXmlParser answer;
        ASSERT_TRUE(answer.FillAndParse(d.text));
        diagxml::CXmlObject diagnostic;
        const std::string text = d.text;
        ASSERT_TRUE(diagnostic.Parse(text.data(), text.size()));
        EXPECT_EQ(Dump(*answer.Document().GetRootElement()), d.tree);
        EXPECT_EQ(Dump(diagnostic.GetRoot()), d.tree);
    }
}

// Each reader keeps its own reading where they differ: mixed content gives the device-answer reader
// the text before the first child and the diagnostic reader the text after the last.
TEST(BothXmlReaders, EachKeepsItsOwnReading)
{
    const std::string text = "<a>x<b/>y</a>";
    kitbag::CXmlParser answer;
    ASSERT_TRUE(answer.FillAndParse(text));
    diagxml::CXmlObject diagnostic;
    ASSERT_TRUE(diagnostic.Parse(text.data(), text.size()));
    EXPECT_EQ(Dump(*answer.Document().GetRootElement()), "a[]=x(b[]=)");
    EXPECT_EQ(Dump(diagnostic.GetRoot()), "a[]=y(b[]=)");
}

}  // namespace
