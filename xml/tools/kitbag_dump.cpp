// kitbag_dump FILE...: prints each file's tree as the XML reader sees it, one JSON line per
// element in document order: {"depth":0,"name":"...","attrs":[["k","v"],...],"text":"..."}.
// Bytes from 0x80 up are printed as \u00XX (one byte, one character). A file that the reader
// refuses or truncates prints {"error":"truncated"}; the exit code is 1 then.
#include "xml/CXmlParser.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace kitbag;

namespace {

std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void Dump(const CXmlElement& element, int depth)
{
    std::string line = "{\"depth\":" + std::to_string(depth) + ",\"name\":" + Json(element.Name()) + ",\"attrs\":[";
    bool first = true;
    for (const CXmlAttribute& a : element.Attributes()) {
        line += (first ? "[" : ",[") + Json(a.Name()) + "," + Json(a.Value()) + "]";
        first = false;
    }
    line += "],\"text\":" + Json(element.Value()) + "}";
    std::puts(line.c_str());
    for (const auto& child : element.Children())
        Dump(*child, depth + 1);
}

} // namespace

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        CXmlParser parser;
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "kitbag_dump: cannot read %s\n", argv[i]);
            return 2;
        }
        if (!parser.FillAndParse(text)) {
            std::puts("{\"error\":\"truncated\"}");
            status = 1;
            continue;
        }
        Dump(*parser.Document().GetRootElement(), 0);
    }
    return status;
}
