/*
 * Tests the path finder as a DLL: loaded at run time from the test program's folder, reached by
 * export ordinals and checked for what it imports. The test program also has the path finder
 * linked in, so two separate copies of its state exist side by side. The fixture keeps the library
 * loaded for the length of one test.
 */
#include "PathFindingFixture.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace test {
namespace {

std::filesystem::path DllBesideThisProgram()
{
    // The full path is built from the running program's own, so neither the current directory nor
    // the DLL search order decides which file is loaded.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return std::filesystem::path(program).parent_path() / kPathFinderDllName;
}

class PathFinderDll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = LoadLibraryW(DllBesideThisProgram().c_str());
        ASSERT_NE(module, nullptr) << "pathengine.dll beside the test program";
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp has failed, with the module still null.
        if (module)
            FreeLibrary(module);
    }

    template <class Function> Function Export(int ordinal)
    {
        // MAKEINTRESOURCEA passes the ordinal in place of a name. A missing export gives null,
        // which the callers check before calling.
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
    }

    HMODULE module = nullptr;
};

TEST_F(PathFinderDll, OrdinalOneGivesTheRootLoadedByFullPath)
{
    const auto entry = Export<tPathFinderEntry>(kPathFinderEntryOrdinal);
    const auto hooks = Export<tPathFinderTestHooks>(kPathFinderTestHooksOrdinal);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(hooks, nullptr);
    RecordingErrorHandler handler;
    iPathFinder* root = entry(&handler);
    ASSERT_NE(root, nullptr);

    const std::string ground = pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, 2000, 2000));
    iPathMesh* mesh = root->LoadMeshFromBuffer("xml", ground.data(), static_cast<uint32_t>(ground.size()), nullptr);
    ASSERT_NE(mesh, nullptr);
    const std::vector<int32_t>& octagon = OctagonCoordinates();
    iPathShape* shape = root->NewShape(8, octagon.data());
    iPathAgent* agent = mesh->PlaceAgent(shape, {500, 500, 0});
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(hooks()->GetLiveAgentCount(), 1) << "the library's own state, not this program's";
    EXPECT_EQ(GetPathFinderTestHooks()->GetLiveAgentCount(), 0);

    // A lone opening bracket cannot be parsed, so the load fails and has to be reported.
    EXPECT_EQ(root->LoadMeshFromBuffer("xml", "<", 1, nullptr), nullptr);
    EXPECT_EQ(handler.lines.size(), 1u) << "reported to the handler given to the entry point";

    // The objects' code lies in the DLL, so they are ended here, before TearDown unloads it.
    root->DeleteAllObjects();
    EXPECT_EQ(hooks()->GetLiveAgentCount(), 0);
}

// The DLL ships beside the client: like the programs it may import nothing but Windows' own DLLs.
TEST_F(PathFinderDll, ImportsOnlySystemDlls)
{
    // A module handle is the address at which the image is mapped, so the relative addresses in
    // its headers can be added to it directly.
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(directory.VirtualAddress, 0u);
    const std::set<std::string> system{"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll"};
    int imports = 0;
    // The import table has no stored count that this loop uses; a descriptor with a zero name ends
    // it.
    for (const auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import, ++imports) {
        std::string name = reinterpret_cast<const char*>(base + import->Name);
        // DLL names ignore case, so they are lowered before the lookup. The unsigned char
        // parameter matters because tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(system.count(name)) << name;
    }
    // Without this an empty table would pass unnoticed.
    EXPECT_GT(imports, 0);
}

} // namespace
} // namespace test
