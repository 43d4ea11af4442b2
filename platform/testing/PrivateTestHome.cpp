// Linked into every test program: each test process gets a settings folder of its own.
//
// CTest runs the tests of a run side by side, and many of them write the program's settings
// (window places, last device, recent files) and read them back. With one shared folder, a test
// running beside another read values the other had just written, or lost its own to the other's
// rewrite of the file. The folder is made before main and removed when the process ends; programs
// a test starts inherit it, so they see what the test wrote. A test that names a folder of its own
// (by setting XDG_CONFIG_HOME) still wins.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateTestHome {
public:
    PrivateTestHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dxp-test-config-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;  // keep the inherited folder: a shared one beats none
        m_path = pattern;
        setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    ~PrivateTestHome()
    {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateTestHome(const PrivateTestHome&) = delete;
    PrivateTestHome& operator=(const PrivateTestHome&) = delete;

private:
    std::string m_path;
};

const PrivateTestHome g_privateTestHome;

}  // namespace
