// DXPMain: the configuration program of the scanners and code readers.
//   dxpmain [script.scl] [/INI settings.ini]
// Exit codes: 0 done, 1 no GUI, 2 the main window cannot be built, 3 an unexpected error.

#include "app/ProgramStart.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
