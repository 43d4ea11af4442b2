// picturedrop-imagetool: the viewer's image file operations from the command line.
//   probe <file>       container, size and depth, or the reason the file does not decode
//   halve <file>       the half-size copy "<title>_2<ext>" of a 1-bit TIFF
//   patch-dnl <file>   the line count of a streamed JPEG copied into its header

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/QPCTimer.h"
#include "imagetransfer/viewer/DnlJpegFile.h"
#include "imagetransfer/viewer/HalfSizeTiff.h"
#include "imagetransfer/viewer/ImageCodec.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char* ContainerName(ImageContainer container)
{
    switch (container) {
    case ImageContainer::Jpeg: return "JPEG";
    case ImageContainer::Bmp: return "BMP";
    case ImageContainer::Tiff: return "TIFF";
    case ImageContainer::Png: return "PNG";
    case ImageContainer::Memory: return "memory";
    case ImageContainer::Other: return "other";
    case ImageContainer::None: break;
    }
    return "none";
}

int Probe(const std::string& path)
{
    const CDecodedImage decoded = DecodeImageFile(path, CDecodeLimits{});
    if (!decoded.IsValid()) {
        std::printf("%s\n", decoded.error.c_str());
        return 1;
    }
    std::printf("%s %d x %d, %d bits per pixel\n", ContainerName(decoded.format.container), decoded.image.width(),
                decoded.image.height(), decoded.format.fileBitsPerPixel);
    return 0;
}

int Halve(const std::string& path)
{
    const std::string target = GetFolderPath(path) + GetFileTitle(path) + "_2" + GetFileExtension(path);
    const std::string targetName = Printable(GetFileNameWithExt(target));
    auto table = std::make_unique<HalvingTable>();
    BuildHalvingTable(*table);
    CQPCTimer stopwatch;
    stopwatch.Start();
    CTiffImage source;
    if (!MakeHalfTiff(source, path, target, *table)) {
        std::printf("Cannot create %s, maybe original file was already deleted.\n", targetName.c_str());
        if (!source.m_sError.empty())
            std::printf("%s\n", source.m_sError.c_str());
        return 1;
    }
    std::printf("Created %s in %u ms.\n", targetName.c_str(), stopwatch.Stop());
    return 0;
}

int PatchDnl(const std::string& path)
{
    CDnlJpegFile file;
    const bool patched = file.PatchHeight(path);
    std::printf("%s\n", patched ? "patched" : "unchanged");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s probe|halve|patch-dnl <file>\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);  // where the image plug-ins are looked for
    const std::string command = argv[1];
    const std::string path = argv[2];
    if (command == "probe")
        return Probe(path);
    if (command == "halve")
        return Halve(path);
    if (command == "patch-dnl")
        return PatchDnl(path);
    std::fprintf(stderr, "unknown command: %s\n", command.c_str());
    return 2;
}
