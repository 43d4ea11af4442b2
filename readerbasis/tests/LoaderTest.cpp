// The plug-in loader on a real tree of built test plug-ins: what it keeps and in which order, why
// it refuses every other file, the registry the kept plug-ins fill, and that freeing unloads them.

#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/DXPScannerCreator.h"
#include "readerbasis/tests/PluginTree.h"
#include "readerbasis/tests/plugins/RbtModel.h"
#include "kit/GwCore.h"
#include "platform/tests/TinyElf.h"
#include "views/GwView.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace {

// Reads the registry through the list filler. The "stale" item checks that filling starts from an
// empty list, which the empty result after freeing depends on.
std::vector<std::string> RegisteredIds()
{
    GwCore list(GwKind::List, "ids");
    list.add_item("stale");
    DXPScannerCreator::FillScannerIdList(&list);
    std::vector<std::string> ids;
    for (int i = 0; i < list.item_count(); ++i)
        ids.push_back(list.item_text(i).str());
    return ids;
}

// The reason given for the path, relative to the tree; empty when it was not reported.
std::string ReasonFor(const PluginTree& tree, const std::string& relative)
{
    // Compares full paths as the report holds them. The first matching refusal wins, and an empty
    // result means the path was not reported.
    for (const DXPLoadRefusal& refusal : DXPScannerCreator::LastLoadReport())
        if (refusal.path == tree.Path(relative))
            return refusal.reason;
    return {};
}


// The loader's kept libraries, report and registry outlive a test, so TearDown frees every library
// before the next one. Each test builds its own PluginTree.
class LoaderTest : public ::testing::Test {
protected:
    void TearDown() override { DXPScannerCreator::FreeScannerDLLs(); }
    PluginTree tree;
};

}  // namespace

TEST_F(LoaderTest, KeepsTheMarkedVersionedLibrariesAndSaysWhyItRefusesTheRest)
{
    ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "*.so"), 4);
    // Files in name order first, then the subfolder.
    EXPECT_EQ(DXPScannerCreator::LoadedLibraries(),
              (std::vector<std::string>{tree.Path("rbt_dxp73x.so"), tree.Path("rbt_v520.so"), tree.Path("rbt_zdup.so"),
                                        tree.Path("sub/rbt_mpt17x.so")}));
    // The four kept libraries register seven identifiers between them.
    EXPECT_EQ(RegisteredIds(), (std::vector<std::string>{"ABC12", "ABC1X", "DXP730", "DXP731", "DXP732", "MPT172-3L", "MPT175"}));

    const struct {
        const char* file;
        const char* reason;
    } refused[] = {
        {"junk.so", "no version block with a FileVersion"},
        {"rbt_noversion.so", "no version block with a FileVersion"},
        {"rbt_v51.so", "version \"V 5.1\" is not V 5.2"},
        {"rbt_v52nospace.so", "version \"V5.2\" is not V 5.2"},
        {"rbt_nomarker.so", "no IsADXPScannerDLL export"},
        {"rbt_broken.so", "cannot be loaded: "},
    };
    // The report holds exactly these six refusals and no entry for the kept files or the
    // subfolder.
    EXPECT_EQ(DXPScannerCreator::LastLoadReport().size(), std::size(refused));
    // Only the prefix is compared, because the "cannot be loaded" reason goes on with the loader's
    // error text, which the next check searches for the undefined symbol.
    for (const auto& r : refused)
        EXPECT_EQ(ReasonFor(tree, r.file).substr(0, std::strlen(r.reason)), r.reason) << r.file;
    EXPECT_NE(ReasonFor(tree, "rbt_broken.so").find("rbt_function_nobody_defines"), std::string::npos);
    // Refused before loading: none of their code ran; the one without marker was loaded and freed.
    for (const char* file : {"rbt_v51.so", "rbt_v52nospace.so", "rbt_noversion.so", "rbt_nomarker.so", "rbt_broken.so"})
        EXPECT_FALSE(IsMapped(tree.Path(file))) << file;

    // A second walk keeps nothing more and names every library it left alone.
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root() + "/"), "*.so"), 0);
    // A trailing slash on the folder changes nothing. On the second walk the kept libraries are
    // reported "already loaded" instead of being loaded again, and the count stays at 4.
    EXPECT_EQ(ReasonFor(tree, "rbt_zdup.so"), "already loaded");
    EXPECT_EQ(ReasonFor(tree, "sub/rbt_mpt17x.so"), "already loaded");
    EXPECT_EQ(DXPScannerCreator::LoadedLibraries().size(), 4u);
}

// Freeing clears the report and the list of kept libraries, unmaps each library and empties the
// registry. A load after that counts all four again.
TEST_F(LoaderTest, FreeingUnloadsEveryLibraryAndEmptiesTheRegistry)
{
    ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "*.so"), 4);
    const std::vector<std::string> kept = DXPScannerCreator::LoadedLibraries();
    for (const std::string& path : kept)
        EXPECT_TRUE(IsLoaded(path)) << path;
    DXPScannerCreator::FreeScannerDLLs();
    EXPECT_TRUE(DXPScannerCreator::LastLoadReport().empty());
    EXPECT_TRUE(DXPScannerCreator::LoadedLibraries().empty());
    for (const std::string& path : kept) {
        EXPECT_FALSE(IsLoaded(path)) << path;
        EXPECT_FALSE(IsMapped(path)) << path;
    }
    EXPECT_TRUE(RegisteredIds().empty());
    // Loaded again after freeing: a fresh load, counted again.
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "*.so"), 4);
}

// The version is judged from the file alone: what fails it is never loaded, what passes it goes on
// to dlopen (which these hand-built files do not survive).
TEST_F(LoaderTest, VersionTestOnTheFirstFiveCharacters)
{
    // Only the first five characters must equal "V 5.2": "V 5" is too short, and case and a
    // leading blank count, but anything after the five, as in "V 5.2.9 beta", is ignored. Versions
    // that pass go on to dlopen and fail there as "cannot be loaded".
    const struct {
        const char* fileVersion;
        const char* reason;
    } cases[] = {
        {"V 5", "version \"V 5\" is not V 5.2"},
        {"", "version \"\" is not V 5.2"},
        {"v 5.2", "version \"v 5.2\" is not V 5.2"},
        {" V 5.2", "version \" V 5.2\" is not V 5.2"},
        {"V 5.2", "cannot be loaded: "},
        {"V 5.2.9 beta", "cannot be loaded: "},
    };
    tree.MakeFolder("versions");
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = "versions/v" + std::to_string(++n) + ".so";
        const std::string entry = std::string("StringFileInfo\\040704b0\\FileVersion=") + c.fileVersion;
        // Each file is a TinyElf holding one key path with its value, ended by a NUL.
        std::ofstream(tree.Path(file), std::ios::binary) << TinyElf(entry + '\0').Bytes();
        // chmod sets the mode to 0644 whatever the umask, so the group-or-others writable check
        // cannot refuse the file before its version is read.
        ASSERT_EQ(::chmod(tree.Path(file).c_str(), 0644), 0);
    }
    // The length 18 counts the 17 characters of "FileVersion=V 5.2" plus the NUL, which building
    // from the plain literal would cut off. Without the StringFileInfo path the key is not
    // recognised, as the last check shows.
    std::ofstream(tree.Path("versions/other-key.so"), std::ios::binary) << TinyElf(std::string("FileVersion=V 5.2\0", 18)).Bytes();
    ASSERT_EQ(::chmod(tree.Path("versions/other-key.so").c_str(), 0644), 0);

    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Path("versions")), "*.so"), 0);
    n = 0;
    for (const auto& c : cases) {
        const std::string reason = ReasonFor(tree, "versions/v" + std::to_string(++n) + ".so");
        EXPECT_EQ(reason.substr(0, std::strlen(c.reason)), c.reason) << c.fileVersion;
    }
    EXPECT_EQ(ReasonFor(tree, "versions/other-key.so"), "no version block with a FileVersion");
}

TEST_F(LoaderTest, MaskIgnoresCaseAndSelectsFiles)
{
    // An empty folder and mask load nothing and leave an empty report.
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs("", ""), 0);
    EXPECT_TRUE(DXPScannerCreator::LastLoadReport().empty());
    // The upper-case mask still matches rbt_v520.so, rbt_v51.so and rbt_v52nospace.so: one is kept
    // and two are refused.
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "RBT_V5*.SO"), 1);
    EXPECT_EQ(DXPScannerCreator::LoadedLibraries(), std::vector<std::string>{tree.Path("rbt_v520.so")});
    EXPECT_EQ(DXPScannerCreator::LastLoadReport().size(), 2u);  // V 5.1 and V5.2
    EXPECT_EQ(RegisteredIds(), (std::vector<std::string>{"ABC12", "ABC1X"}));
}

TEST_F(LoaderTest, RefusesWhatSomebodyElseCouldHavePutThere)
{
    ::symlink(tree.Path("rbt_v520.so").c_str(), tree.Path("rbt_a_link.so").c_str());
    ::symlink(tree.Path("sub").c_str(), tree.Path("linked_folder").c_str());
    tree.Copy("rbt_v520.so", "rbt_a_groupwritable.so", 0775);
    tree.Copy("rbt_v520.so", "rbt_a_worldwritable.so", 0757);
    ASSERT_EQ(::mkfifo(tree.Path("rbt_a_fifo.so").c_str(), 0644), 0);
    std::string deep;
    for (int level = 1; level <= 9; ++level) {
        deep += "d" + std::to_string(level) + "/";
        tree.MakeFolder(deep);
    }
    tree.Copy("rbt_v520.so", deep + "rbt_deep.so", 0755);
    tree.MakeFolder("open", 0777);
    tree.Copy("rbt_v520.so", "open/rbt_open.so", 0755);

    // The count stays at 4 because every planted file is refused. The ninth nested folder is
    // refused itself, and so is the world-writable folder "open", so the libraries inside them are
    // never mapped.
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "*.so"), 4);
    EXPECT_EQ(ReasonFor(tree, "rbt_a_link.so"), "a symbolic link");
    EXPECT_EQ(ReasonFor(tree, "linked_folder"), "a symbolic link");
    EXPECT_EQ(ReasonFor(tree, "rbt_a_groupwritable.so"), "writable by group or others");
    EXPECT_EQ(ReasonFor(tree, "rbt_a_worldwritable.so"), "writable by group or others");
    EXPECT_EQ(ReasonFor(tree, "rbt_a_fifo.so"), "not a regular file");
    EXPECT_EQ(ReasonFor(tree, "d1/d2/d3/d4/d5/d6/d7/d8/d9"), "more than 8 folders deep");
    EXPECT_EQ(ReasonFor(tree, "open"), "writable by group or others");
    for (const char* file : {"rbt_a_link.so", "rbt_a_groupwritable.so", "rbt_a_worldwritable.so", "open/rbt_open.so"})
        EXPECT_FALSE(IsMapped(tree.Path(file))) << file;
    // Changing the owner needs root, so this part runs only as root. Owner 4321 is neither root
    // nor the running user, and the mask selects that copy alone.
    if (::geteuid() == 0) {
        tree.Copy("rbt_v520.so", "rbt_stranger.so", 0755);
        ASSERT_EQ(::chown(tree.Path("rbt_stranger.so").c_str(), 4321, 4321), 0);
        EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "rbt_s*.so"), 0);
        EXPECT_EQ(ReasonFor(tree, "rbt_stranger.so"), "owned by user 4321, neither root nor this user");
    }
}

TEST_F(LoaderTest, TheFolderItselfMustBeSafe)
{
    // A group-writable root folder is refused as a whole, with the refusal as the first report
    // entry. The mode goes back to 0755 so the later steps fail only for their own reason.
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0775), 0);
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "*.so"), 0);
    EXPECT_EQ(DXPScannerCreator::LastLoadReport().at(0).reason, "writable by group or others");
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0755), 0);
    ::symlink(tree.Root().c_str(), (tree.Root() + "-link").c_str());
    // A symbolic link given as the folder is refused as a link.
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root() + "-link"), "*.so"), 0);
    EXPECT_EQ(DXPScannerCreator::LastLoadReport().at(0).reason, "a symbolic link");
    ::unlink((tree.Root() + "-link").c_str());
    EXPECT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Path("missing")), "*.so"), 0);
    // 16 is the length of "cannot be read: "; the system's error text follows it.
    EXPECT_EQ(DXPScannerCreator::LastLoadReport().at(0).reason.substr(0, 16), "cannot be read: ");
}

TEST_F(LoaderTest, PluginsShareTheHostsCore)
{
    ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(tree.Root()), "rbt_dxp73x.so"), 1);
    // RTLD_NOLOAD returns a handle only for a library already in the process, so this check loads
    // nothing itself. The dlclose below gives back the reference it took.
    void* handle = ::dlopen(tree.Path("rbt_dxp73x.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    using AddressFunction = const void* (*)();
    const auto address = reinterpret_cast<AddressFunction>(::dlsym(handle, "RbtCallbackGuardAddress"));
    ASSERT_NE(address, nullptr);
    // The plug-in's export returns the address it sees for GwView::_CBactive. Equality means the
    // plug-in uses the host's object, not a copy of its own.
    EXPECT_EQ(address(), static_cast<const void*>(&GwView::_CBactive));
    ::dlclose(handle);
}

namespace {

// An empty subclass, only to give the creator template a model type.
class FirstModel : public RbtModel {};

// Two creators of one identifier linked into the host: the first registration holds, and the
// duplicate's destructor leaves it in place.
TEST(CreatorRegistryTest, ADuplicateNeitherReplacesNorRemovesTheFirst)
{
    // Makes the protected lookup callable from the test.
    struct Probe : DXPScannerCreator {
        using DXPScannerCreator::FindScannerCreator;
    };
    auto first = std::make_unique<DXPScannerCreatorTempl<FirstModel>>("Host-1");
    // The two identifiers differ only in case, and a third spelling finds the first creator, so
    // identifiers compare without case. The registry keeps the first spelling, "Host-1".
    auto second = std::make_unique<DXPScannerCreatorTempl<FirstModel>>("HOST-1");
    EXPECT_EQ(Probe::FindScannerCreator("host-1"), first.get());
    second.reset();
    EXPECT_EQ(Probe::FindScannerCreator("host-1"), first.get());
    EXPECT_EQ(RegisteredIds(), std::vector<std::string>{"Host-1"});
    // Destroying the first creator removes its registration, so the lookup then finds nothing.
    first.reset();
    EXPECT_EQ(Probe::FindScannerCreator("host-1"), nullptr);
}

}  // namespace
