#pragma once
// Where a test or bench program finds the checkout, its build folder and the programs it starts.
//
// The values live in one source that CMake generates for each such program (dxp_test_paths in
// cmake/DxpTargets.cmake), never on the compiler's command line: the sources then hold no path
// of their checkout and compile to the same objects in every clone, so a fresh clone's build takes
// them from the compiler cache. A name its program was not given fails at link time.
//
// The names stand for plain C strings, not literals: a path under one of them is
// testpaths::Join(DXP_SOURCE_DIR, "/data"), never a literal written beside the name.
// scripts/convert-test-paths.py turns that older form into this one.

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace testpaths {

extern const char* const kDxpSourceDir;
extern const char* const kDxpBinaryDir;
extern const char* const kDxplinkFanlink;
extern const char* const kDxpmainProgram;
extern const char* const kDxpsimProgram;
extern const char* const kDxpassistantDemoProgram;
extern const char* const kDxpcoreSettingsProgram;
extern const char* const kDxpKitDemo;
extern const char* const kKitbagDump;
extern const char* const kRbPluginDir;
extern const char* const kRbhostProgram;
extern const char* const kReaderbasisLibrary;
extern const char* const kFixtureDataDir;
extern const char* const kFanlinkProgram;
extern const char* const kFanlinkProbe;
extern const char* const kFanlinkTestServiceDir;
extern const char* const kPicturedropBin;
extern const char* const kPicturedropServerBin;
extern const char* const kImagetoolBin;
extern const char* const kRenderBin;
extern const char* const kMakeImagesPy;
extern const char* const kMakeDiagXmlPy;
extern const char* const kMakeTestChartPy;
extern const char* const kPeerPy;

// A joined path kept for the rest of the run, so that it serves wherever a literal did: GwString,
// QString, std::string and const char* parameters alike.
inline const char* Keep(std::string text)
{
    static std::mutex mutex;
    static std::set<std::string> kept;
    const std::lock_guard lock(mutex);
    return kept.insert(std::move(text)).first->c_str();
}

template <typename... Parts>
const char* Join(const Parts&... parts)
{
    std::string joined;
    (joined.append(parts), ...);
    return Keep(std::move(joined));
}

}  // namespace testpaths

#define DXP_SOURCE_DIR ::testpaths::kDxpSourceDir
#define DXP_BINARY_DIR ::testpaths::kDxpBinaryDir
#define DXPLINK_FANLINK ::testpaths::kDxplinkFanlink
#define DXPMAIN_PROGRAM ::testpaths::kDxpmainProgram
#define DXPSIM_PROGRAM ::testpaths::kDxpsimProgram
#define DXPASSISTANT_DEMO_PROGRAM ::testpaths::kDxpassistantDemoProgram
#define DXPCORE_SETTINGS_PROGRAM ::testpaths::kDxpcoreSettingsProgram
#define DXP_KIT_DEMO ::testpaths::kDxpKitDemo
#define KITBAG_DUMP ::testpaths::kKitbagDump
#define RB_PLUGIN_DIR ::testpaths::kRbPluginDir
#define RBHOST_PROGRAM ::testpaths::kRbhostProgram
#define READERBASIS_LIBRARY ::testpaths::kReaderbasisLibrary
#define FIXTURE_DATA_DIR ::testpaths::kFixtureDataDir
#define FANLINK_PROGRAM ::testpaths::kFanlinkProgram
#define FANLINK_PROBE ::testpaths::kFanlinkProbe
#define FANLINK_TEST_SERVICE_DIR ::testpaths::kFanlinkTestServiceDir
#define PICTUREDROP_BIN ::testpaths::kPicturedropBin
#define PICTUREDROP_SERVER_BIN ::testpaths::kPicturedropServerBin
#define IMAGETOOL_BIN ::testpaths::kImagetoolBin
#define RENDER_BIN ::testpaths::kRenderBin
#define MAKE_IMAGES_PY ::testpaths::kMakeImagesPy
#define MAKE_DIAG_XML_PY ::testpaths::kMakeDiagXmlPy
#define MAKE_TEST_CHART_PY ::testpaths::kMakeTestChartPy
#define PEER_PY ::testpaths::kPeerPy
