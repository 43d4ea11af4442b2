// Linked into every test program: each test process gets a settings folder of its own.
//
// CTest runs the tests of a run side by side, and many of them write the program's settings
// (window places, last device, recent files) and read them back. With one shared folder, a test
// running beside another read values the other had just written, or lost its own to the other's
// rewrite of the file. The folder is made before main and removed when the process ends; programs
// a test starts inherit it, so they see what the test wrote. A test that names a folder of its own
// (by setting XDG_CONFIG_HOME) still wins.

#include "platform/testing/ScratchFolder.h"

#include <cstdlib>

namespace {

class PrivateTestHome {
public:
    PrivateTestHome()
    {
        // Without a folder of its own the inherited one stays: a shared one beats none.
        if (!m_folder.Path().empty())
            setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    }

private:
    testpaths::ScratchFolder m_folder{"dxp-test-config-"};
};

const PrivateTestHome g_privateTestHome;

}  // namespace
