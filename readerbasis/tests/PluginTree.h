#pragma once
// A plug-in folder of the tests' own: the built test plug-ins copied into a fresh temporary tree
// with explicit modes (0755 folders and libraries, 0644 for the text file), whatever the umask, so
// that the loader's ownership and mode checks judge what the test meant.

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/testing/TestPaths.h"

class PluginTree {
public:
    PluginTree()
    {
        static int counter = 0;
        m_root = ::testing::TempDir() + "rbtree_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        std::filesystem::remove_all(m_root);
        MakeFolder("");
        MakeFolder("sub");
        for (const char* plugin : {"rbt_dxp73x.so", "rbt_v520.so", "rbt_zdup.so", "rbt_v51.so", "rbt_v52nospace.so",
                                   "rbt_noversion.so", "rbt_nomarker.so", "rbt_broken.so"})
            Copy(plugin, plugin, 0755);
        Copy("sub/rbt_mpt17x.so", "sub/rbt_mpt17x.so", 0755);
        Copy("junk.so", "junk.so", 0644);
    }
    ~PluginTree() { std::filesystem::remove_all(m_root); }
    PluginTree(const PluginTree&) = delete;
    PluginTree& operator=(const PluginTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    void MakeFolder(const std::string& relative, mode_t mode = 0755) const
    {
        std::filesystem::create_directories(Path(relative));
        ASSERT_EQ(::chmod(Path(relative).c_str(), mode), 0);
    }
    // A copy of a built test plug-in (relative to the build's plug-in folder).
    void Copy(const std::string& built, const std::string& relative, mode_t mode) const
    {
        std::filesystem::copy_file(std::string(RB_PLUGIN_DIR) + "/" + built, Path(relative),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(::chmod(Path(relative).c_str(), mode), 0);
    }

private:
    std::string m_root;
};

// Whether a library of exactly that path is loaded in this process.
inline bool IsLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// Whether anything of that file is mapped into this process (a freed library leaves nothing).
inline bool IsMapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(path) != std::string::npos;
}
