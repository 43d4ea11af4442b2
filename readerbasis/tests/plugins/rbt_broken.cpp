// Refused by dlopen: it needs a function that nothing defines (linked without -z defs on purpose).
#include "readerbasis/PluginAbi.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("Broken (test)", "rbt_broken.so");

extern "C" int rbt_function_nobody_defines();

extern "C" __attribute__((visibility("default"))) int RbtBrokenEntry()
{
    return rbt_function_nobody_defines();
}
