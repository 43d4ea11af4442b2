// pd_image_draw [--quick]
//   Draws a grey JPEG (5 MP) and a 1-bit TIFF (8192 x 16384) the way the Image View's thread does
//   (DrawImageRequest: the hatch, then the visible part of the picture, nearest neighbour) into a
//   frame of a 1024 x 768 canvas at z = 1, 4 and 16, centred, the frames kept in a pool as the page
//   keeps them; and times PIL's resize(NEAREST) of the same source box to the same size in the same
//   run. Each figure is the best of 25 runs; the ratio is ours over PIL's (target: at most 1.2). --quick uses small images and one run: it only proves the harness.

#include "bench/common/PeerOutput.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/ImageThread.h"
#include "platform/testing/TestPaths.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct CView {
    CViewGeometry geometry;
    double box[4] = {0, 0, 0, 0};  // the source box that lands in the canvas
};

CView Centred(int w, int h, int W, int H, float z)
{
    CView v;
    v.geometry.SetCanvasSize(W, H);
    v.geometry.SetImageSize(w, h);
    v.geometry.RecomputeView();
    v.geometry.m_fZ = z;
    v.geometry.m_anchor = v.geometry.CanvasCentre();
    v.geometry.RecomputeView();
    const CViewGeometry& g = v.geometry;
    const double S = g.TotalScale();
    v.box[0] = std::max(0.0, -g.m_offset.x / S);
    v.box[1] = std::max(0.0, -g.m_offset.y / S);
    v.box[2] = std::min<double>(w, (W - g.m_offset.x) / S);
    v.box[3] = std::min<double>(h, (H - g.m_offset.y) / S);
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const int runs = quick ? 1 : 25;  // the best of many: a loaded machine stalls single runs
    const int W = 1024, H = 768;

    const fs::path dir = fs::temp_directory_path() / ("pd_image_draw." + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string python = std::string(SYSTEM_PYTHON) + " " + PEER_PY;
    const std::string sizes = quick ? "640 480 1024 2048" : "2592 1944 8192 16384";
    if (RunPeer(python + " make " + dir.string() + " " + sizes + " && echo ok").find("ok") == std::string::npos) {
        std::fprintf(stderr, "pd_image_draw: the images could not be made\n");
        return 1;
    }

    CDrawState state;
    CFramePool frames;
    int status = 0;
    for (const char* name : {"grey.jpg", "scan.tif"}) {
        const std::string path = (dir / name).string();
        const CDecodedImage decoded = DecodeImageFile(path, CDecodeLimits{});
        if (!decoded.IsValid()) {
            std::fprintf(stderr, "pd_image_draw: %s\n", decoded.error.c_str());
            status = 1;
            break;
        }
        for (float z : {1.0f, 4.0f, 16.0f}) {
            const CView v = Centred(decoded.image.width(), decoded.image.height(), W, H, z);
            double ours = INFINITY;
            for (int k = 0; k < runs; ++k) {
                const auto start = std::chrono::steady_clock::now();
                CDrawRequest r;
                r.SetFrame(frames.Take(QSize(W, H)));
                r.rect = QRect(0, 0, W, H);
                r.image = decoded.image;
                r.format = decoded.format;
                r.imagePath = path;
                r.offset = v.geometry.m_offset;
                r.displayWidth = v.geometry.m_nDisplayWidth;
                r.displayHeight = v.geometry.m_nDisplayHeight;
                r.s = v.geometry.m_fS;
                r.z = v.geometry.m_fZ;
                DrawImageRequest(r, state);
                ours = std::min(ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            // PIL's output is the box at the total scale (what of the canvas the picture covers).
            const double S = v.geometry.TotalScale();
            const int outW = std::max(1, static_cast<int>(std::lround((v.box[2] - v.box[0]) * S)));
            const int outH = std::max(1, static_cast<int>(std::lround((v.box[3] - v.box[1]) * S)));
            char args[256];
            std::snprintf(args, sizeof args, " time %s %d %.3f %.3f %.3f %.3f %d %d", path.c_str(), runs, v.box[0],
                          v.box[1], v.box[2], v.box[3], outW, outH);
            const double peer = std::atof(RunPeer(python + args).c_str());
            std::printf("%-9s %5d x %-5d z=%-3g ours %8.2f ms  PIL %8.2f ms  ratio %.2f\n", name, decoded.image.width(),
                        decoded.image.height(), static_cast<double>(z), ours * 1e3, peer * 1e3,
                        peer > 0 ? ours / peer : 0.0);
        }
    }
    fs::remove_all(dir);
    return status;
}
