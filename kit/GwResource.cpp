/*
 * Parses a resource document held in bytes into a tree of GwResourceNode objects plus a list of
 * name/value pairs, using QXmlStreamReader. parse requires the root element, then walks its
 * top-level children: <value> entries go to the database, elements of known kinds go through the
 * Parser's recursive readNode, readBody and readChild, and any other element is skipped and
 * recorded. The Parser keeps only the first error, with its line, and counts depth and nodes
 * against the GwResourceFile bounds. Results are built in locals and moved in only on success.
 * load opens the file and checks its size before handing the bytes to parse.
 */
#include "kit/GwResource.h"

#include "kit/GwKind.h"
#include "kit/GwQt.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// parse requires this as the first start element; any other root gives "not a resource file".
constexpr const char* kRootElement = "gwresource";

GwString fromView(QStringView text)
{
    return GwFromQString(text.toString());
}

// Empty text counts as blank because the loop does not run.
bool isBlankText(const GwString& text)
{
    for (int i = 0; i < text.length(); ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            return false;
    return true;
}

// Reads one resource document; every limit is checked here and nowhere else.
class Parser {
public:
    Parser(QXmlStreamReader& xml, std::vector<GwString>& skipped) : m_xml(xml), m_skipped(skipped) {}

    bool fail(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(what);
        return false;
    }

    // Reads the children of the current element up to its end tag.
    bool readBody(GwResourceNode& node, int depth)
    {
        bool hasChildren = false;
        // The loop reaches this element's own end tag because readChild and skip consume each
        // child through its end tag. On a reader error readNext returns Invalid, so the hasError
        // check ends the loop.
        while (m_xml.readNext() != QXmlStreamReader::EndElement) {
            if (m_xml.hasError())
                return fail(m_xml.errorString());
            if (m_xml.isCharacters()) {
                node.text += fromView(m_xml.text());
                continue;
            }
            if (!m_xml.isStartElement())
                continue;
            hasChildren = true;
            if (!readChild(node, depth))
                return false;
        }
        // Whitespace is dropped only when the element also has children, so a leaf keeps its text
        // verbatim even if blank, e.g. <text> </text> keeps " ".
        if (hasChildren && isBlankText(node.text))
            node.text.clear();
        return true;
    }

    bool readChild(GwResourceNode& parent, int depth)
    {
        const GwString element = fromView(m_xml.name());
        // callback and item elements become strings, not nodes. readPlainText reports failure only
        // through fail, so success is read from m_error.
        if (element == "callback") {
            GwResourceCallback cb;
            cb.event = fromView(m_xml.attributes().value(QLatin1String("event")));
            cb.name = fromView(m_xml.attributes().value(QLatin1String("name")));
            cb.userData = readPlainText();
            parent.callbacks.push_back(std::move(cb));
            return m_error.isEmpty();
        }
        if (element == "item") {
            parent.items.push_back(readPlainText());
            return m_error.isEmpty();
        }
        // An unknown element is not an error: it is skipped with its contents and listed.
        if (!GwIsKnownKind(element))
            return skip(element);
        auto child = std::make_unique<GwResourceNode>();
        // The child is appended only after it reads completely.
        if (!readNode(*child, depth + 1))
            return false;
        parent.children.push_back(std::move(child));
        return true;
    }

    bool readNode(GwResourceNode& node, int depth)
    {
        // Top-level nodes start at depth 1, so a node at depth 65 fails. m_nodes counts every node
        // in the document, so the 200001st node fails.
        if (depth > GwResourceFile::MaxDepth)
            return fail(QStringLiteral("elements nested too deeply"));
        if (++m_nodes > GwResourceFile::MaxNodes)
            return fail(QStringLiteral("too many elements"));
        node.element = fromView(m_xml.name());
        node.line = static_cast<int>(m_xml.lineNumber());
        // The "name" attribute goes to node.name and not into attributes; all other attributes
        // keep file order.
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            if (a.name() == QLatin1String("name"))
                node.name = fromView(a.value());
            else
                node.attributes.emplace_back(fromView(a.name()), fromView(a.value()));
        }
        return readBody(node, depth);
    }

    GwString readPlainText()
    {
        // This leaves the reader on the element's end tag, so readBody's next readNext continues
        // after it. Text of nested elements is included.
        const QString text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return GwFromQString(text);
    }

    bool skip(const GwString& element)
    {
        m_skipped.push_back("line " + GwString::number(m_xml.lineNumber()) + ": <" + element + ">");
        m_xml.skipCurrentElement();
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        return true;
    }

    QString error() const { return m_error; }

private:
    QXmlStreamReader& m_xml;
    std::vector<GwString>& m_skipped;
    QString m_error;
    int m_nodes = 0;
};

}  // namespace

bool GwResourceNode::has(const char* attribute) const
{
    // This is a linear scan, and attr likewise returns the first pair with the name.
    for (const auto& a : attributes)
        if (a.first == attribute)
            return true;
    return false;
}

GwString GwResourceNode::attr(const char* attribute, const GwString& fallback) const
{
    for (const auto& a : attributes)
        if (a.first == attribute)
            return a.second;
    return fallback;
}

int GwResourceNode::intAttr(const char* attribute, int fallback) const
{
    // A present but non-numeric value gives 0 from toInt, not the fallback: intAttr("x", 5) with
    // x="abc" gives 0.
    return has(attribute) ? attr(attribute).toInt() : fallback;
}

bool GwIsKnownKind(const GwString& element)
{
    return GwKindFromElement(element) != GwKind::None;
}

bool GwResourceFile::load(const GwString& path)
{
    // The path is set before opening so that parse's error text can name it.
    m_sPath = path;
    QFile in(GwToQString(path));
    if (!in.open(QIODevice::ReadOnly)) {
        m_sError = "cannot open " + path;
        return false;
    }
    if (in.size() > MaxFileBytes) {
        m_sError = path + " is too large";
        return false;
    }
    // What the file holds, not the bound: QIODevice::read(n) allocates n bytes before it reads.
    return parse(in.read(in.isSequential() ? MaxFileBytes : in.size()));
}

bool GwResourceFile::parse(const QByteArray& content)
{
    // These are cleared first, so a failed parse leaves no objects or values. m_aSkipped is filled
    // during parsing, so it keeps the entries found before the error.
    m_aObjects.clear();
    m_aValues.clear();
    m_aSkipped.clear();
    m_sError.clear();

    QXmlStreamReader xml(content);
    Parser parser(xml, m_aSkipped);
    std::vector<std::unique_ptr<GwResourceNode>> objects;
    std::vector<std::pair<GwString, GwString>> values;

    // readNextStartElement passes over the prolog to the first element.
    bool ok = xml.readNextStartElement() && xml.name() == QLatin1String(kRootElement);
    if (!ok)
        parser.fail(xml.hasError() ? xml.errorString() : QStringLiteral("not a resource file"));
    // readNextStartElement returns false at the root's end tag or on a reader error, such as a
    // truncated document. That error is caught after the loop.
    while (ok && xml.readNextStartElement()) {
        const GwString element = GwFromQString(xml.name().toString());
        if (element == "value") {
            const GwString name = GwFromQString(xml.attributes().value(QLatin1String("name")).toString());
            // readElementText raises a reader error if a <value> holds child elements; the loop
            // then stops and the error is reported.
            values.emplace_back(name, GwFromQString(xml.readElementText()));
        } else if (GwIsKnownKind(element)) {
            auto node = std::make_unique<GwResourceNode>();
            ok = parser.readNode(*node, 1);
            // A node that failed is still pushed, but ok is false, so the whole local list is
            // dropped.
            objects.push_back(std::move(node));
        } else {
            ok = parser.skip(element);
        }
    }
    if (ok && xml.hasError())
        ok = parser.fail(xml.errorString());
    if (!ok) {
        m_sError = m_sPath + ": " + GwFromQString(parser.error());
        return false;
    }
    m_aObjects = std::move(objects);
    m_aValues = std::move(values);
    return true;
}

// Only top-level objects are searched, and the first one with the name wins.
const GwResourceNode* GwResourceFile::find(const GwString& name) const
{
    for (const auto& node : m_aObjects)
        if (node->name == name)
            return node.get();
    return nullptr;
}

GwString GwResourceFile::database_value(const GwString& name, bool* found) const
{
    // The first entry with the name wins. found tells an absent name from an empty value.
    for (const auto& [k, v] : m_aValues) {
        if (k == name) {
            if (found)
                *found = true;
            return v;
        }
    }
    if (found)
        *found = false;
    return {};
}
