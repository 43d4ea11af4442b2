// Generated documents (make_diag_xml.py) against independent readers: xmllint accepts them,
// Python's ElementTree reads the same tree, and the data model holds what the generator put in.

#include "ImageTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sstream>

using namespace imagetest;
using namespace diagxml;

namespace {

// Attributes are printed in this fixed order, which the generator's --dump must share. Keys ending
// in '=' are printed as they are, others get '=' added, so both "pos=" and "name" come out as
// key=value.
const char* const kKeys[] = {"name", "pos=", "color=", "string", "fontsize", "type", "index", "objectid", "length",
                             "width", "height", "unit", "value", "coding", "status", "grade", "desc", "dx", "dy",
                             "company", "device"};

// Writes one tab-separated line per element, name and value first, then each listed attribute that
// is present, and then the children depth-first. Nesting shows only through the order of the
// lines.
void DumpElement(const CXmlElement& element, std::string& out)
{
    out += element.m_sName + "\t" + element.m_sValue;
    for (std::string_view key : kKeys)
        if (const auto value = diagxml::FindAttribute(element.m_sAttributes, key))
            out += "\t" + std::string(key) + (key.back() == '=' ? "" : "=") + std::string(*value);
    out += "\n";
    for (const auto& child : element.m_children)
        DumpElement(*child, out);
}

// The tests then read diag_<seed>.xml and diag_<seed>.json for each seed from seed to seed + count
// - 1. The extra text is appended as is, so it must start with a space.
std::string Generate(const std::string& dir, int seed, int count, const std::string& extra = "")
{
    int code = -1;
    const std::string output = RunCommand(std::string(SYSTEM_PYTHON) + " " + Quote(MAKE_DIAG_XML_PY) + " --out " + Quote(dir) +
                                              " --seed " + std::to_string(seed) + " --count " + std::to_string(count) + extra,
                                          &code);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; a failure is recorded and the output is still returned.
    EXPECT_EQ(code, 0) << output;
    return output;
}

// For example, dir "/tmp/x", seed 7 and ".xml" give "/tmp/x/diag_7.xml".
std::string DocumentPath(const std::string& dir, int seed, const char* extension)
{
    return dir + "/diag_" + std::to_string(seed) + extension;
}

TEST(DiagDocumentTest, SameTreeAsConformingReaders)
{
    // Seeds 1 through 300.
    constexpr int kFirst = 1, kCount = 300;
    const std::string dir = MakeTempDir();
    Generate(dir, kFirst, kCount);
    int code = -1;
    // The shell expands the glob, and xmllint exits non-zero if any file is malformed.
    const std::string lint = RunCommand("xmllint --noout " + Quote(dir) + "/*.xml", &code);
    ASSERT_EQ(code, 0) << lint;

    std::string files;
    for (int seed = kFirst; seed < kFirst + kCount; ++seed)
        files += " " + Quote(DocumentPath(dir, seed, ".xml"));
    // One Python run dumps every file in seed order, and each dump ends with a line "==".
    const std::string dumps = RunCommand(std::string(SYSTEM_PYTHON) + " " + Quote(MAKE_DIAG_XML_PY) + " --dump" + files, &code);
    ASSERT_EQ(code, 0) << dumps;

    std::size_t at = 0;
    CXmlFile file;
    for (int seed = kFirst; seed < kFirst + kCount; ++seed) {
        // Each dump runs from at to the next "==\n", and at then skips the 3 separator characters.
        const std::size_t end = dumps.find("==\n", at);
        ASSERT_NE(end, std::string::npos) << "seed " << seed;
        const std::string expected = dumps.substr(at, end - at);
        at = end + 3;
        // One CXmlFile is reused for every seed; only its path changes between reads.
        file.m_sPath = DocumentPath(dir, seed, ".xml");
        ASSERT_TRUE(file.ReadAndParse());
        // No generated document may reach the reader's depth or element limits.
        EXPECT_FALSE(file.IsTruncated());
        std::string ours;
        DumpElement(file.m_document.GetRoot(), ours);
        EXPECT_EQ(ours, expected) << "seed " << seed;
    }
}

std::vector<int> Ints(const QJsonArray& array)
{
    std::vector<int> values;
    for (const auto& v : array)
        values.push_back(v.toInt());
    return values;
}

TEST(DiagDocumentTest, ModelHoldsTheGeneratedTruth)
{
    // Seeds 1000 through 1029, each with a .json file holding what the generator put into the
    // matching .xml.
    constexpr int kFirst = 1000, kCount = 30;
    const std::string dir = MakeTempDir();
    Generate(dir, kFirst, kCount);
    for (int seed = kFirst; seed < kFirst + kCount; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QJsonObject truth =
            QJsonDocument::fromJson(QByteArray::fromStdString(ReadFileBytes(DocumentPath(dir, seed, ".json")))).object();
        CXmlFile file;
        file.m_sPath = DocumentPath(dir, seed, ".xml");
        ASSERT_TRUE(file.ReadAndParse());
        CDiagOverlay overlay;
        overlay.ReadElementTree(file.m_document.GetRoot(), nullptr);

        const QJsonArray outlines = truth["outlines"].toArray();
        // The outline counts must match before the outlines are indexed.
        ASSERT_EQ(overlay.m_outlines.size(), static_cast<std::size_t>(outlines.size()));
        for (qsizetype i = 0; i < outlines.size(); ++i) {
            const QJsonObject outline = outlines[i].toObject();
            const CDiagShape& shape = *overlay.m_outlines[static_cast<std::size_t>(i)];
            EXPECT_EQ(shape.m_nKind, outline["kind"].toInt());
            const std::vector<int> numbers = Ints(outline["numbers"].toArray());
            // The numbers are x,y pairs: [10,20,30,40] gives two points. Each one goes through
            // uint32 before float, so -1 is expected as 4294967295, which rounds to 4294967296.0f.
            for (std::size_t p = 0; p < numbers.size() / 2; ++p) {
                EXPECT_EQ(shape.m_x[p], static_cast<float>(static_cast<std::uint32_t>(numbers[2 * p])));
                EXPECT_EQ(shape.m_y[p], static_cast<float>(static_cast<std::uint32_t>(numbers[2 * p + 1])));
            }
        }
        EXPECT_EQ(overlay.m_edges.size(), static_cast<std::size_t>(truth["edges"].toArray().size()));

        // Primitives by kind, in file order.
        std::map<std::string, std::vector<QJsonObject>> byKind;
        for (const auto& p : truth["primitives"].toArray())
            byKind[p.toObject()["kind"].toString().toStdString()].push_back(p.toObject());
        // Compares one kind's list with the truth entries of that kind, index by index: name,
        // colour read as uint32, and the coordinates produced by the given function.
        const auto check = [&](const std::string& kind, const auto& list, auto coordinates) {
            ASSERT_EQ(list.size(), byKind[kind].size()) << kind;
            for (std::size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i]->m_sName, byKind[kind][i]["name"].toString().toStdString());
                EXPECT_EQ(list[i]->m_nColour, static_cast<std::uint32_t>(byKind[kind][i]["colour"].toInt()));
                EXPECT_EQ(coordinates(*list[i]), Ints(byKind[kind][i]["pos"].toArray())) << kind << " " << i;
            }
        };
        // Crosses and texts use the same extractor, so their elements must bind to const
        // CDiagDot&.
        const auto point = [](const CDiagDot& d) { return std::vector<int>{d.m_x, d.m_y}; };
        check("dot", overlay.m_dots, point);
        check("cross", overlay.m_crosses, point);
        check("text", overlay.m_texts, point);
        check("line", overlay.m_lines, [](const CDiagLine& l) { return std::vector<int>(l.m_pos.begin(), l.m_pos.end()); });
        check("box", overlay.m_boxes, [](const CDiagBox& b) { return std::vector<int>(b.m_pos.begin(), b.m_pos.end()); });
        for (std::size_t i = 0; i < overlay.m_texts.size(); ++i) {
            std::vector<std::string> lines;
            for (const auto& l : byKind["text"][i]["lines"].toArray())
                lines.push_back(l.toString().toLatin1().toStdString());
            EXPECT_EQ(overlay.m_texts[i]->GetLines(), lines);
            EXPECT_EQ(overlay.m_texts[i]->m_nFontSize, byKind["text"][i]["fontsize"].toInt());
        }

        const QJsonObject geometry = truth["geometry"].toObject();
        // When a key is missing the model must hold the default: 1 for ScaleVelo, 0 for the other
        // numbers, and -1,-1 for each CP pair.
        EXPECT_EQ(overlay.m_nScaleVelo, geometry["ScaleVelo"].toInt(1));
        EXPECT_EQ(overlay.m_nBinShift, geometry["BinShift"].toInt(0));
        EXPECT_EQ(overlay.m_nImgStartPos, geometry["ImgStartPos"].toInt(0));
        EXPECT_EQ(overlay.m_nSegPosDMx, static_cast<std::uint32_t>(geometry["SegPosDMx"].toInt(0)));
        EXPECT_EQ(overlay.m_nSegPos1D, static_cast<std::uint32_t>(geometry["SegPos1D"].toInt(0)));
        EXPECT_EQ(overlay.m_nSegPosOmni, static_cast<std::uint32_t>(geometry["SegPosOmni"].toInt(0)));
        const std::vector<int> cp1d = geometry.contains("CP1D") ? Ints(geometry["CP1D"].toArray()) : std::vector<int>{-1, -1};
        const std::vector<int> cp2d = geometry.contains("CP2D") ? Ints(geometry["CP2D"].toArray()) : std::vector<int>{-1, -1};
        EXPECT_EQ((std::vector<int>{overlay.m_nCP1DFirst, overlay.m_nCP1DLast}), cp1d);
        EXPECT_EQ((std::vector<int>{overlay.m_nCP2DFirst, overlay.m_nCP2DLast}), cp2d);
        EXPECT_EQ(overlay.m_camera.m_sDevice, truth["device"].toString().toLatin1().toStdString());

        std::vector<std::unique_ptr<CDiagSymbol>> symbols;
        // Symbol types are expected with the free symbols first and then the parcel symbols, each
        // group in file order.
        overlay.CollectSymbols(symbols);
        std::vector<std::string> types, expectedTypes;
        for (const auto& s : symbols)
            types.push_back(s->m_sType);
        for (const char* list : {"symbols_free", "symbols_parcel"})
            for (const auto& t : truth[list].toArray())
                expectedTypes.push_back(t.toString().toLatin1().toStdString());
        EXPECT_EQ(types, expectedTypes);
        std::vector<std::unique_ptr<CDiagParcel>> parcels;
        // Parcels are compared by object id, in order.
        overlay.CopyParcels(parcels);
        ASSERT_EQ(parcels.size(), static_cast<std::size_t>(truth["parcels"].toArray().size()));
        for (std::size_t i = 0; i < parcels.size(); ++i)
            EXPECT_EQ(parcels[i]->m_sObjectId, truth["parcels"].toArray()[static_cast<qsizetype>(i)].toString().toLatin1().toStdString());
        const QJsonArray infos = truth["imageinfos"].toArray();
        // Only each image info's scale string is compared.
        ASSERT_EQ(overlay.m_camera.m_data.m_imageInfos.size(), static_cast<std::size_t>(infos.size()));
        for (std::size_t i = 0; i < overlay.m_camera.m_data.m_imageInfos.size(); ++i)
            EXPECT_EQ(overlay.m_camera.m_data.m_imageInfos[i]->m_sScale,
                      infos[static_cast<qsizetype>(i)].toObject()["scale"].toString().toStdString());
    }
}

// The render tool draws the outlines where the generated truth puts them, into a PNG PIL opens.
TEST(DiagDocumentTest, RenderToolDrawsTheOutlines)
{
    const std::string dir = MakeTempDir();
    const std::string image = dir + "/grey.jpg";
    int code = -1;
    // Makes a 640 x 480 all-black greyscale JPEG with PIL.
    const std::string made = RunCommand(std::string(SYSTEM_PYTHON) + " -c " +
                                            Quote("import sys; from PIL import Image; Image.new('L', (640, 480), 0).save(sys.argv[1], quality=95)") +
                                            " " + Quote(image),
                                        &code);
    ASSERT_EQ(code, 0) << made;
    // One run each of the generator, the render tool and the decoder for the whole table.
    constexpr int kFirst = 7, kCount = 24;
    Generate(dir, kFirst, kCount, " --primitives 0");
    std::vector<std::string> pngs;
    std::string pairs;
    for (int seed = kFirst; seed < kFirst + kCount; ++seed) {
        pngs.push_back(dir + "/out_" + std::to_string(seed) + ".png");
        pairs += " " + Quote(DocumentPath(dir, seed, ".xml")) + " " + Quote(pngs.back());
    }
    // All 24 pairs go through one render run at scale 1, so each PNG should keep the 640 x 480
    // size.
    const std::string output = RunCommand(std::string(RENDER_BIN) + " " + Quote(image) + pairs + " --scale 1", &code);
    ASSERT_EQ(code, 0) << output;
    // Decodes every PNG in one call; the result for a seed sits at index seed - kFirst.
    const std::vector<CRgbImage> decoded = PilDecodeAll(pngs);
    int checkedCorners = 0;
    for (int seed = kFirst; seed < kFirst + kCount; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const CRgbImage& rgb = decoded[static_cast<std::size_t>(seed - kFirst)];
        ASSERT_EQ(rgb.width, 640);
        ASSERT_EQ(rgb.height, 480);
        const QJsonObject truth =
            QJsonDocument::fromJson(QByteArray::fromStdString(ReadFileBytes(DocumentPath(dir, seed, ".json")))).object();
        const QJsonObject geometry = truth["geometry"].toObject();
        // ScaleVelo divides only x, while ImgStartPos is subtracted only from y.
        const float divisor = static_cast<float>(geometry["ScaleVelo"].toInt(1));
        const int start = geometry["ImgStartPos"].toInt(0);
        // The variant scale of a ".jpg": the JPEG image info, else the first one.
        const QJsonArray infos = truth["imageinfos"].toArray();
        if (infos.isEmpty() && truth["device"].toString() == "MPT105-3")
            continue;  // that camera's images without an image info get no overlay
        float variant = 1;
        if (!infos.isEmpty()) {
            // Takes the first image info of type JPEG, or index 0 when there is none.
            qsizetype chosen = 0;
            while (chosen < infos.size() && infos[chosen].toObject()["type"].toString() != "JPEG")
                ++chosen;
            const int n = infos[chosen < infos.size() ? chosen : 0].toObject()["scale"].toString().toInt();
            // A positive scale multiplies and a negative one divides: "3" gives 3, "-2" gives 0.5,
            // and "0" or a non-number (toInt returns 0) gives 1.
            variant = n == 0 ? 1.0f : n < 0 ? 1.0f / static_cast<float>(-n) : static_cast<float>(n);
        }
        for (const auto& entry : truth["outlines"].toArray()) {
            const QJsonObject outline = entry.toObject();
            // Only outlines of kind 1 or 2 are checked.
            if (outline["kind"].toInt() != 1 && outline["kind"].toInt() != 2)
                continue;
            const std::vector<int> n = Ints(outline["numbers"].toArray());
            // Outlines whose first point has a negative coordinate are skipped.
            if (n[0] < 0 || n[1] < 0)
                continue;
            // For example, x = 400 with ScaleVelo 2 and variant 1 gives 200, and y = 150 with
            // start 50 and variant 0.5 gives 200.
            const int x = static_cast<int>(static_cast<float>(n[0]) / divisor / variant);
            const int y = static_cast<int>(static_cast<float>(n[1] - start) / variant);
            // Keeping x in 1..638 and y in 1..478 keeps the whole 3 x 3 neighbourhood inside the
            // 640 x 480 image.
            if (x < 1 || y < 1 || x > 638 || y > 478)
                continue;
            bool green = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Rows are 640 * 3 bytes, so the pixel at (1,1) starts at byte (640 + 1) * 3 =
                    // 1923.
                    const std::size_t at = (static_cast<std::size_t>(y + dy) * 640 + static_cast<std::size_t>(x + dx)) * 3;
                    // Green means R < 60, G > 200 and B < 60. Accepting it anywhere in the 3 x 3
                    // block allows one pixel of rounding.
                    green = green || (rgb.rgb[at] < 60 && rgb.rgb[at + 1] > 200 && rgb.rgb[at + 2] < 60);
                }
            EXPECT_TRUE(green) << "corner " << x << "," << y;
            ++checkedCorners;
        }
    }
    // At least four corners must actually have been checked, so the test cannot pass by skipping
    // every outline.
    EXPECT_GT(checkedCorners, 3);
}

}  // namespace
