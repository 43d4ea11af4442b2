#pragma once
// What a device-family plug-in puts in its library so that the loader keeps it (see README.md):
//
//   #include "readerbasis/PluginAbi.h"
//   DXP_PLUGIN_MARKER();
//   DXP_PLUGIN_VERSION_BLOCK("DXP73x family", "dxp73x.so");
//   class CDXP731 : public DXPReaderBasis { ... DXP_PLUGIN_BITMAP("dxp73x/DXP731.png") ... };
//   DXP_REGISTER_MODEL(CDXP731, "DXP731");
//
// The loader reads the version block from the file before loading it, and after loading only
// looks the marker up; it never calls it.

#include "platform/ElfVersion.h"
#include "readerbasis/DXPScannerCreator.h"

namespace dxp_plugin_abi {

// The exported C function whose presence marks a plug-in.
inline constexpr const char* kPluginMarker = "IsADXPScannerDLL";
// The version entry the loader reads, and the five characters its value must begin with.
inline constexpr const char* kFileVersionKey = "StringFileInfo\\040704b0\\FileVersion";
inline constexpr const char* kPluginVersion = "V 5.2";

}  // namespace dxp_plugin_abi

// The marker export: extern "C", unmangled, returning 1.
#define DXP_PLUGIN_MARKER() \
    extern "C" __attribute__((visibility("default"), used)) int IsADXPScannerDLL(void) { return 1; }

// The plug-in's version block in the form of a Windows version resource's string table (German,
// Unicode: 040704b0). The _AS form names another version (tests of refused plug-ins).
#define DXP_PLUGIN_VERSION_BLOCK_AS(version, description, fileName)                 \
    DXP_VERSION_BLOCK("StringFileInfo\\040704b0\\FileVersion=" version "\0"          \
                      "StringFileInfo\\040704b0\\ProductVersion=" version "\0"       \
                      "StringFileInfo\\040704b0\\ProductName=DXP Setup\0"            \
                      "StringFileInfo\\040704b0\\InternalName=DXP Setup\0"           \
                      "StringFileInfo\\040704b0\\FileDescription=" description "\0"  \
                      "StringFileInfo\\040704b0\\OriginalFilename=" fileName "\0")
#define DXP_PLUGIN_VERSION_BLOCK(description, fileName) DXP_PLUGIN_VERSION_BLOCK_AS("V 5.2", description, fileName)

// One static creator for the model class under the identifier; loading the library registers it.
#define DXP_REGISTER_MODEL(Class, id) DXP_REGISTER_MODEL_NAMED(Class, id, __COUNTER__)
#define DXP_REGISTER_MODEL_NAMED(Class, id, n) DXP_REGISTER_MODEL_OBJECT(Class, id, n)
#define DXP_REGISTER_MODEL_OBJECT(Class, id, n) \
    namespace { DXPScannerCreatorTempl<Class> dxp_model_creator_##n(id); }

// Inside a model class: its picture is the plug-in's Qt resource ":/<resource>" (a .qrc among the
// plug-in's sources). The handle owns a copy, so the picture outlives the library.
#define DXP_PLUGIN_BITMAP(resource) \
    GwBitmapHandle GetBitmapHandle() override { return GwBitmapHandle::load(GwString(":/" resource)); }
