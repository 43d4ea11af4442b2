// The version block of the shared core (the archives it is made of bring everything else).
#include "platform/ElfVersion.h"

DXP_VERSION_BLOCK("FileVersion=V 5.2\0ProductName=DXP Setup\0InternalName=DxpDll\0");
