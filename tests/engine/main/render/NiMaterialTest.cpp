// The material base: the name map (takeover and survival of materials sharing a name), unloading
// every material's shaders, the default working directory, material libraries and the single-shader
// library's view of the shader registry, and the registry's static entry points.
#include "MaterialTestClasses.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/render/NiMaterialLibrary.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using test::CountingMaterial;
using test::TestShaderLibrary;
using test::TestShaderRegistry;

// A material enters the name map when it is constructed and leaves it when it is destroyed; no
// call registers it. The map holds no reference, or dropping the last pointer below would not
// remove the entry.
TEST(NiMaterial, FindMaterialFindsALiveMaterialByItsName)
{
    NiMaterialPtr material = new CountingMaterial("Shiny");
    EXPECT_EQ(NiMaterial::FindMaterial("Shiny"), material.Get());
    EXPECT_STREQ(material->GetName().CStr(), "Shiny");
    // Case matters: "shiny" is a different string from "Shiny" and so a different handle.
    EXPECT_EQ(NiMaterial::FindMaterial("shiny"), nullptr) << "names are compared as handles";
    EXPECT_EQ(NiMaterial::FindMaterial(NiSharedString()), nullptr);
    EXPECT_EQ(NiMaterial::FindMaterial(""), nullptr);

    // An unnamed material can exist and be used, but it can be reached only through a pointer.
    NiMaterialPtr unnamed = new CountingMaterial("");
    EXPECT_EQ(NiMaterial::FindMaterial(""), nullptr) << "an empty name is never found";

    material = nullptr;
    EXPECT_EQ(NiMaterial::FindMaterial("Shiny"), nullptr) << "a destroyed material leaves the map";
    // The type name is the base's, so a CountingMaterial can't be told apart from other materials
    // by its run-time type.
    EXPECT_STREQ(unnamed->GetType()->GetName(), "NiMaterial");
}

// Three materials share a name and are destroyed in several orders. After each step the map has to
// give the newest one still alive, and null once all are gone. For {1, 2, 0} that means material
// 2, then 0, then null.
TEST(NiMaterial, TheSurvivorOfTwoMaterialsOfOneNameStaysFindable)
{
    struct Case {
        const char* name;
        std::vector<int> destroyOrder;  // indexes into three materials made in order 0, 1, 2
    };
    const Case cases[] = {
        {"newest goes first", {2, 1, 0}},
        {"oldest goes first", {0, 1, 2}},
        {"middle goes first", {1, 2, 0}},
        {"middle, then oldest", {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NiMaterialPtr> live;
        for (int i = 0; i < 3; ++i) {
            // Creation order matters: each new material becomes the one found, while the older
            // ones live on behind it.
            live.emplace_back(new CountingMaterial("Twin"));
            EXPECT_EQ(NiMaterial::FindMaterial("Twin"), live.back().Get()) << "a later material takes over the name";
        }
        for (int index : c.destroyOrder) {
            // The slot is set to null, not erased, so the indexes in destroyOrder keep pointing at
            // the same materials.
            live[index] = nullptr;
            NiMaterial* newestLive = nullptr;
            for (const NiMaterialPtr& material : live) {
                if (material) {
                    // `live` is in creation order, so the last non-null entry of the loop is the
                    // newest survivor.
                    newestLive = material;
                }
            }
            EXPECT_EQ(NiMaterial::FindMaterial("Twin"), newestLive) << "after destroying " << index;
        }
    }
}

// The map leads only to `newer` for the name "Shared", so going through names alone would miss
// `older`. The unload has to visit each live material, and visit it exactly once.
TEST(NiMaterial, UnloadShadersForAllMaterialsReachesHiddenMaterialsToo)
{
    NiPointer<CountingMaterial> older = new CountingMaterial("Shared");
    NiPointer<CountingMaterial> newer = new CountingMaterial("Shared");
    NiPointer<CountingMaterial> other = new CountingMaterial("Other");
    NiMaterial::UnloadShadersForAllMaterials();
    EXPECT_EQ(older->m_uiUnloads, 1u);
    EXPECT_EQ(newer->m_uiUnloads, 1u);
    EXPECT_EQ(other->m_uiUnloads, 1u);
}

TEST(NiMaterial, DefaultWorkingDirectoryIsAbsoluteAndStandardised)
{
    char current[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, current), 0u);
    // A relative path is resolved against the process's current directory, so the expected text is
    // built from it at run time.
    std::string expected = std::string(current) + "\\Data\\Shaders\\Generated";

    NiMaterial::SetDefaultWorkingDirectory("Data/Shaders/Generated");
    ASSERT_NE(NiMaterial::GetDefaultWorkingDirectory(), nullptr);
    EXPECT_STREQ(NiMaterial::GetDefaultWorkingDirectory(), expected.c_str());

    // Forward slashes become backslashes and the doubled one is reduced to a single separator; an
    // absolute path is not prefixed with the current directory.
    NiMaterial::SetDefaultWorkingDirectory("C:/Cache//Shaders");
    EXPECT_STREQ(NiMaterial::GetDefaultWorkingDirectory(), "C:\\Cache\\Shaders");

    // 403 characters, longer than MAX_PATH. The result is cut to 259, which is MAX_PATH (260) less
    // the terminator: "C:\" and 256 letters.
    const std::string tooLong = "C:\\" + std::string(400, 'a');
    NiMaterial::SetDefaultWorkingDirectory(tooLong.c_str());
    EXPECT_EQ(std::string(NiMaterial::GetDefaultWorkingDirectory()), tooLong.substr(0, 259));

    // Null clears the setting. The directory is static and outlasts this test, so the call also
    // leaves none set for the tests that follow.
    NiMaterial::SetDefaultWorkingDirectory(nullptr);
    EXPECT_EQ(NiMaterial::GetDefaultWorkingDirectory(), nullptr);
}

namespace {

// Lists fixed names and makes a CountingMaterial for any of them.
class NamedLibrary : public NiMaterialLibrary {
public:
    // Keeps the pointers it is given and copies no text, so the names have to be string literals
    // or outlive the library.
    NamedLibrary(const char* name, std::vector<const char*> names)
        : NiMaterialLibrary(NiSharedString(name)), m_kNames(std::move(names))
    {
    }
    // Makes a material for any name, listed or not. Whether a name belongs to this library is
    // therefore decided by the caller through GetMaterialName and GetMaterialCount.
    NiMaterial* CreateMaterial(const NiSharedString& name) override
    {
        // Each request is logged, so a test can tell which library was asked to create and that
        // the others were left alone.
        m_kCreated.emplace_back(name.CStr());
        return new CountingMaterial(name.CStr());
    }
    const char* GetMaterialName(uint32_t index) override
    {
        // Null marks the end of the list for an index out of range.
        return index < m_kNames.size() ? m_kNames[index] : nullptr;
    }
    uint32_t GetMaterialCount() override { return static_cast<uint32_t>(m_kNames.size()); }
    // No descriptions are offered; the lookups by name below work without them.
    NiShaderDescription* GetFirstMaterialDescription() override { return nullptr; }
    NiShaderDescription* GetNextMaterialDescription() override { return nullptr; }

    std::vector<const char*> m_kNames;
    std::vector<std::string> m_kCreated;
};

} // namespace

TEST(NiMaterialLibrary, CreateMaterialByNameAsksTheMapThenTheLibrariesInOrder)
{
    // Counts are taken relative to this value because other libraries may already be in the static
    // list.
    const uint32_t before = NiMaterialLibrary::GetLibraryCount();
    // Constructing a library adds it to the list, and this order is the search order: both offer
    // "Wood", so the first one has to win.
    NiPointer<NamedLibrary> first = new NamedLibrary("first", {"Stone", "Wood"});
    NiPointer<NamedLibrary> second = new NamedLibrary("second", {"Wood", "Glass"});
    ASSERT_EQ(NiMaterialLibrary::GetLibraryCount(), before + 2);

    // Held on to, because the next call can find "Wood" in the name map only while the material
    // lives.
    NiMaterialPtr wood = NiMaterialLibrary::CreateMaterialByName("Wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(first->m_kCreated, std::vector<std::string>{"Wood"}) << "the first library naming it makes it";
    EXPECT_TRUE(second->m_kCreated.empty());

    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName("Wood"), wood.Get()) << "a live material comes from the map";
    // Still one creation: the map is asked before any library.
    EXPECT_EQ(first->m_kCreated.size(), 1u);

    NiMaterialPtr glass = NiMaterialLibrary::CreateMaterialByName("Glass");
    EXPECT_EQ(second->m_kCreated, std::vector<std::string>{"Glass"});
    // Either library would make "Marble" if asked, so null shows that the listed names are checked
    // before CreateMaterial is called.
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName("Marble"), nullptr);
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName(""), nullptr);

    first = nullptr;
    EXPECT_EQ(NiMaterialLibrary::GetLibraryCount(), before + 1) << "a destroyed library leaves the list";
    // Removal fills the gap with the last entry, so `second` moves from before + 1 to before. The
    // search order of the remaining libraries can change this way.
    EXPECT_EQ(NiMaterialLibrary::GetLibrary(before), second.Get()) << "the last entry moved into its place";
}

// This library stores no names of its own. It reads the current shader registry at each call,
// joining the shaders of all its libraries into one run of indexes and one walk over descriptions.
TEST(NiSingleShaderMaterialLibrary, ListsTheShadersOfEveryRegisteredLibraryAsOneSequence)
{
    // Created before the registry on purpose: the same object answers 0 now and 3 once the
    // registry has been filled.
    NiSingleShaderMaterialLibraryPtr library = new NiSingleShaderMaterialLibrary();
    EXPECT_STREQ(library->GetName().CStr(), "NiSingleShaderMaterialLibrary");
    EXPECT_EQ(library->GetMaterialCount(), 0u) << "no registry";
    EXPECT_EQ(library->GetFirstMaterialDescription(), nullptr);

    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    ASSERT_EQ(NiShaderRegistry::GetInstance(), registry.Get());
    // Libraries without shaders stand at the start and in the middle, so both the index and the
    // walk have to step over them.
    registry->AddLibrary(new TestShaderLibrary("empty", {}));
    registry->AddLibrary(new TestShaderLibrary("effects", {"Water", "Glow"}));
    registry->AddLibrary(new TestShaderLibrary("none", {}));
    registry->AddLibrary(new TestShaderLibrary("binary", {"Skin"}));

    EXPECT_EQ(library->GetMaterialCount(), 3u);
    EXPECT_STREQ(library->GetMaterialName(0), "Water");
    EXPECT_STREQ(library->GetMaterialName(1), "Glow");
    // Index 2 is past the two shaders of "effects", skips "none" and becomes the first entry of
    // "binary".
    EXPECT_STREQ(library->GetMaterialName(2), "Skin");
    EXPECT_EQ(library->GetMaterialName(3), nullptr);

    std::vector<std::string> walked;
    // The position is kept between calls, so a walk has to begin with GetFirstMaterialDescription,
    // and two walks over one library would disturb each other.
    for (NiShaderDescription* description = library->GetFirstMaterialDescription(); description;
         description = library->GetNextMaterialDescription()) {
        walked.emplace_back(description->GetName());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Water", "Glow", "Skin"}));
    EXPECT_EQ(library->GetNextMaterialDescription(), nullptr) << "the walk stays at its end";

    // Lets the library make materials for as long as this object lives, and records each request
    // in a static list.
    test::ScopedCountingMaterialFactory factory;
    // Goes through the general entry point: the single-shader library is found in the list of
    // material libraries, recognises "Skin" and turns to the factory.
    NiMaterialPtr skin = NiMaterialLibrary::CreateMaterialByName("Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->GetName().CStr(), "Skin");
    // One request, so the name was resolved by a single creation.
    ASSERT_EQ(test::ScopedCountingMaterialFactory::s_kRequests.size(), 1u);
    EXPECT_TRUE(test::ScopedCountingMaterialFactory::s_kRequests[0].flag) << "the shader is loaded at once";
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName("Fog"), nullptr) << "no library describes it";
}

// The name map is asked first and the factory only when it has nothing, so a second material of
// the same name is not made, whether the caller gives a name or a shader.
TEST(NiSingleShaderMaterialLibrary, CreateSingleShaderMaterialPrefersALiveMaterialOfTheName)
{
    NiMaterialPtr existing = new CountingMaterial("Lava");
    EXPECT_EQ(NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial("Basalt", false), nullptr)
        << "without a factory nothing new is made";
    // A live material is returned even without a factory.
    EXPECT_EQ(NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial("Lava", false), existing.Get());
    test::ScopedCountingMaterialFactory factory;
    EXPECT_EQ(NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial("Lava", false), existing.Get());

    NiShaderPtr shader = new test::CountingShader("Lava");
    // The shader form looks up by the shader's name. The existing "Lava" material wins although
    // the shader is a new object.
    EXPECT_EQ(NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(shader, true), existing.Get());
    // None of the calls for "Lava" got as far as the factory.
    EXPECT_TRUE(test::ScopedCountingMaterialFactory::s_kRequests.empty());

    NiShaderPtr fresh = new test::CountingShader("Ice");
    NiMaterialPtr ice = NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(fresh, true);
    ASSERT_NE(ice, nullptr);
    // The new material took the shader's name, so a later request for "Ice" would find it in the
    // map.
    EXPECT_EQ(NiMaterial::FindMaterial("Ice"), ice.Get());
    // The cast selects the form that takes a shader; a null shader makes nothing.
    EXPECT_EQ(NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(static_cast<NiShader*>(nullptr), true),
              nullptr);
}

namespace {

// Filled by RecordReport and shared between tests, so a test that checks it clears it first.
std::vector<std::string> s_kReports;

// Joins text and both codes as "text|code|extraCode" so one comparison covers all three. The 7 is
// simply different from the 0 that ReportError gives without a callback, which shows where a
// result came from.
int RecordReport(const char* text, uint32_t code, uint32_t extraCode)
{
    s_kReports.push_back(std::string(text) + "|" + std::to_string(code) + "|" + std::to_string(extraCode));
    return 7;
}

} // namespace

TEST(NiShaderRegistry, EntryPointsDoNothingWithoutARegistry)
{
    // The instance is static, so this holds only if each earlier test has let go of its registry.
    ASSERT_EQ(NiShaderRegistry::GetInstance(), nullptr);
    EXPECT_FALSE(NiShaderRegistry::RemoveAllShaders());
    EXPECT_FALSE(NiShaderRegistry::RemoveAllLibraries());
    EXPECT_FALSE(NiShaderRegistry::AddProgramDirectory("Data/Shaders/Common"));
    // Refused, not remembered: the ReportError below still returns 0 and not the 7 of
    // RecordReport.
    EXPECT_FALSE(NiShaderRegistry::SetErrorCallback(&RecordReport));
    EXPECT_FALSE(NiShaderRegistry::SetLibraryCreateCallback(nullptr));
    EXPECT_FALSE(NiShaderRegistry::SetRunParserCallback(nullptr));
    EXPECT_EQ(NiShaderRegistry::ReportError(1, 0, "%s", "lost"), 0);
    EXPECT_FALSE(NiShaderRegistry::AddGlobalConstant("g_Color", 7, 16, nullptr));
    EXPECT_FALSE(NiShaderRegistry::SetGlobalConstant("g_Color", 16, nullptr));
    EXPECT_FALSE(NiShaderRegistry::ReleaseGlobalConstant("g_Color"));
    EXPECT_EQ(NiShaderRegistry::FindByKey("g_Color"), nullptr);
    // `size` and `data` start with recognisable values because a failed lookup must leave both out
    // arguments as they were.
    uint32_t size = 77;
    const void* data = &size;
    EXPECT_FALSE(NiShaderRegistry::GetGlobalConstant("g_Color", size, data));
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(data, &size);
    const char* directories[] = {"Data/Shaders"};
    // No error is reported here; with no registry there is also no callback to report to.
    EXPECT_FALSE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));
    EXPECT_EQ(NiShaderRegistry::RunParsers(nullptr, "Data/Shaders", true), 0u);
}

// The static functions act on one instance, the first registry constructed. Another one can exist
// beside it but receives none of the calls.
TEST(NiShaderRegistry, TheFirstRegistryBecomesTheInstanceAndForwardsTheEntryPoints)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    NiPointer<TestShaderRegistry> second = new TestShaderRegistry();
    EXPECT_EQ(NiShaderRegistry::GetInstance(), registry.Get());

    EXPECT_TRUE(NiShaderRegistry::RemoveAllShaders());
    EXPECT_EQ(registry->m_uiShaderRemovals, 1u);
    // The call went to the instance alone and was not spread over both registries.
    EXPECT_EQ(second->m_uiShaderRemovals, 0u);
    EXPECT_TRUE(NiShaderRegistry::AddProgramDirectory("Data/Shaders/Common"));
    EXPECT_EQ(registry->m_kDirectories, std::vector<std::string>{"Data/Shaders/Common"});

    s_kReports.clear();
    // With a registry but no callback a report is dropped and gives 0.
    EXPECT_EQ(NiShaderRegistry::ReportError(1, 0, "no callback"), 0);
    EXPECT_TRUE(NiShaderRegistry::SetErrorCallback(&RecordReport));
    EXPECT_EQ(registry->GetErrorCallback(), &RecordReport);
    // The text is formatted like printf before the callback sees it, and the callback's result, 7,
    // is handed back to the caller.
    EXPECT_EQ(NiShaderRegistry::ReportError(1, 1, "Shader program file not found %s in directory %s\n", "a.hlsl",
                                            "Data"),
              7);
    EXPECT_EQ(s_kReports, std::vector<std::string>{"Shader program file not found a.hlsl in directory Data\n|1|1"});

    // Destroying the instance clears it. `second` is still alive but is not promoted, so the entry
    // points are without a registry from here on.
    registry = nullptr;
    EXPECT_EQ(NiShaderRegistry::GetInstance(), nullptr) << "a later registry does not step in by itself";
}

TEST(NiShaderRegistry, ReportErrorPassesAtMost2047Characters)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    NiShaderRegistry::SetErrorCallback(&RecordReport);
    s_kReports.clear();
    const std::string text(3000, 'x');
    // The long text goes in as an argument, so the limit applies to the formatted result and not
    // to the format string. A report that is too long is cut, not dropped, and both codes arrive
    // unchanged.
    NiShaderRegistry::ReportError(2, 3, "%s", text.c_str());
    ASSERT_EQ(s_kReports.size(), 1u);
    EXPECT_EQ(s_kReports[0], std::string(2047, 'x') + "|2|3");
}

// A constant is counted by its registrations: each accepted AddGlobalConstant needs one
// ReleaseGlobalConstant, and the entry goes with the last. Its memory follows the reference count
// instead, so a holder can outlive the entry.
TEST(NiShaderRegistry, GlobalConstantsLiveWhileRegistered)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    const float first[4] = {1, 2, 3, 4};
    const float second[4] = {5, 6, 7, 8};
    // 16 is the size in bytes, four floats of 4.
    EXPECT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Tint", 7, 16, first));
    // Same name, type and size: it succeeds and raises the count to 2, but `second` is not copied.
    EXPECT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Tint", 7, 16, second));
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Tint"), 2u);
    NiShaderGlobalConstant* constant = NiShaderRegistry::FindByKey("g_Tint");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(static_cast<const float*>(constant->GetData())[0], 1.0f) << "a second registration keeps the value";
    EXPECT_FALSE(NiShaderRegistry::AddGlobalConstant("g_Tint", 4, 4, first)) << "another type is refused";
    // The refused call must not count, or one release too many would be needed later.
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations("g_Tint"), 2u);

    const float tiny = 9.0f;
    // Only the 4 bytes given are written: {1, 2, 3, 4} becomes {9, 2, 3, 4}, and the constant
    // keeps its size of 16.
    EXPECT_TRUE(NiShaderRegistry::SetGlobalConstant("g_Tint", 4, &tiny));
    EXPECT_EQ(constant->GetDataSize(), 16u);
    EXPECT_EQ(static_cast<const float*>(constant->GetData())[0], 9.0f);
    EXPECT_EQ(static_cast<const float*>(constant->GetData())[1], 2.0f);
    EXPECT_FALSE(NiShaderRegistry::SetGlobalConstant("g_Unknown", 4, &tiny));
    EXPECT_EQ(NiShaderRegistry::FindByKey("g_Unknown"), nullptr) << "setting an unknown name creates nothing";

    // Taken before the releases, so `constant` stays valid for the comparison and the data can be
    // read after the entry is gone.
    NiShaderGlobalConstantPtr kept = constant;  // a constant map keeps the constant it found
    // The first release takes the count from 2 to 1, so the entry stays.
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalConstant("g_Tint"));
    EXPECT_EQ(NiShaderRegistry::FindByKey("g_Tint"), constant);
    EXPECT_TRUE(NiShaderRegistry::ReleaseGlobalConstant("g_Tint"));
    EXPECT_EQ(NiShaderRegistry::FindByKey("g_Tint"), nullptr) << "the last registration removes the entry";
    // Nothing is left to release, and the call says so instead of counting below zero.
    EXPECT_FALSE(NiShaderRegistry::ReleaseGlobalConstant("g_Tint"));
    // `kept` holds the only reference, so the registry has dropped its own.
    EXPECT_EQ(kept->GetRefCount(), 1u) << "the holder's reference stays valid";
    EXPECT_EQ(static_cast<const float*>(kept->GetData())[0], 9.0f);
}

namespace {

// What the library-create and run-parser callbacks were given, and what they answer.
struct CallbackScript {
    // The callbacks are plain function pointers and can't carry state, so answers and log live in
    // a global. Tests that use it start by assigning a fresh CallbackScript, which also empties
    // the log.
    bool result = true;
    // A plain pointer without a reference: the test has to keep the library alive for as long as
    // the script may hand it out.
    NiShaderLibrary* library = nullptr;  // handed out through the out argument
    unsigned int parsed = 0;
    std::vector<std::string> calls;
};
CallbackScript s_kScript;

// Stands in for the library creator. It logs its arguments as one line, with "(any)" for a null
// library name, and gives back the scripted library and result.
bool CreateLibrary(const char* libraryName, NiRenderer* renderer, int directoryCount, const char* const* directories,
                   bool recurse, NiShaderLibrary** library)
{
    // The last part of the line records what the out argument held on entry, which shows that the
    // registry passes it in as null.
    s_kScript.calls.push_back(std::string(libraryName ? libraryName : "(any)") + "|" +
                              (renderer ? "renderer" : "none") + "|" + std::to_string(directoryCount) + "|" +
                              directories[0] + "|" + (recurse ? "recurse" : "flat") + "|" +
                              (*library ? "preset" : "null"));
    *library = s_kScript.library;
    // The library is handed out even when the result is false, which makes the case of a failing
    // creator with a library in hand possible.
    return s_kScript.result;
}

// Logs name, directory and recursion, with "(every)" for a null parser name, and returns the
// scripted number whatever it was given.
unsigned int RunParser(const char* parserName, NiRenderer*, const char* directory, bool recurse)
{
    s_kScript.calls.push_back(std::string(parserName ? parserName : "(every)") + "|" + directory + "|" +
                              (recurse ? "recurse" : "flat"));
    return s_kScript.parsed;
}

} // namespace

TEST(NiShaderRegistry, LoadingLibrariesNeedsACreatorAndInsertsWhatItMakes)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    NiShaderRegistry::SetErrorCallback(&RecordReport);
    s_kReports.clear();
    s_kScript = CallbackScript();
    const char* directories[] = {"Data/Shaders"};

    // Without a creator the load fails, and this is reported through the error callback, which is
    // why that one is set first.
    EXPECT_FALSE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));
    EXPECT_EQ(s_kReports, std::vector<std::string>{"LoadAndRegisterShaderLibrary: No valid ClassCreate call\n|1|0"});
    EXPECT_EQ(registry->m_uiLibraryInsertions, 0u);

    NiShaderRegistry::SetLibraryCreateCallback(&CreateLibrary);
    // Owned here because the script keeps only a plain pointer.
    NiShaderLibraryPtr made = new TestShaderLibrary("NSB", {"Water"});
    s_kScript.library = made;
    EXPECT_TRUE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));
    EXPECT_EQ(s_kScript.calls, std::vector<std::string>{"(any)|none|1|Data/Shaders|recurse|null"});
    EXPECT_EQ(registry->m_uiLibraryInsertions, 1u);
    EXPECT_EQ(registry->GetFirstLibrary(), made.Get());

    // A creator that fails inserts nothing, even with a library in hand; one that succeeds
    // without a library inserts nothing either.
    s_kScript.result = false;
    // The script still offers `made`, so only the false result can have stopped the insertion.
    EXPECT_FALSE(NiShaderRegistry::LoadAndRegisterShaderLibrary("Fx", 1, directories, false));
    s_kScript.result = true;
    s_kScript.library = nullptr;
    // The return value is the creator's own answer. True therefore doesn't mean that a library was
    // added.
    EXPECT_TRUE(NiShaderRegistry::LoadAndRegisterShaderLibrary("Fx", 1, directories, false));
    EXPECT_EQ(registry->m_uiLibraryInsertions, 1u);
    // Still the one report from the missing creator; a creator that fails adds none.
    EXPECT_EQ(s_kReports.size(), 1u);

    // The renderer passed on is the current one.
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    // Emptied so that the comparison below sees just the call made with a renderer present.
    s_kScript.calls.clear();
    NiShaderRegistry::LoadAndRegisterShaderLibrary("Fx", 1, directories, false);
    EXPECT_EQ(s_kScript.calls, std::vector<std::string>{"Fx|renderer|1|Data/Shaders|flat|null"});
}

TEST(NiShaderRegistry, ALibraryTheRegistryDoesNotKeepIsReleased)
{
    // The base registry keeps nothing it is given.
    class KeepingNothing : public NiShaderRegistry {};
    // Being the first registry, it becomes the instance that the static calls use.
    NiShaderRegistryPtr registry = new KeepingNothing();
    NiShaderRegistry::SetLibraryCreateCallback(&CreateLibrary);
    s_kScript = CallbackScript();
    // Nobody holds a reference to this library. The load has to take one for itself, so that
    // letting go of it afterwards deletes the library.
    s_kScript.library = new TestShaderLibrary("Orphan", {});
    // Counted after the library was made, so the total can fall below it only if the load destroys
    // objects.
    const uint32_t before = NiRefObject::GetTotalObjectCount();
    const char* directories[] = {"Data/Shaders"};
    EXPECT_TRUE(NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));
    EXPECT_LT(NiRefObject::GetTotalObjectCount(), before) << "the library and its description are gone";
    // The script's pointer is stale once the library is gone, so it is cleared before another test
    // could hand it out.
    s_kScript.library = nullptr;
}

TEST(NiShaderRegistry, RunParsersHandsBackTheCallbacksNumber)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    NiShaderRegistry::SetErrorCallback(&RecordReport);
    s_kReports.clear();
    s_kScript = CallbackScript();
    // No callback is set yet, so nothing is parsed: the result is 0 and one error is reported.
    EXPECT_EQ(NiShaderRegistry::RunParsers(nullptr, "Data/Shaders", true), 0u);
    EXPECT_EQ(s_kReports, std::vector<std::string>{"LoadAndRegisterShaderLibrary: No valid RunParser call\n|1|0"});

    NiShaderRegistry::SetRunParserCallback(&RunParser);
    s_kScript.parsed = 12;
    EXPECT_EQ(NiShaderRegistry::RunParsers(nullptr, "Data/Shaders", true), 12u);
    // Name, directory and recursion flag reach the callback unchanged, and its number comes back
    // as it is.
    EXPECT_EQ(NiShaderRegistry::RunParsers("NSF", "Data/Shaders/Water", false), 12u);
    EXPECT_EQ(s_kScript.calls, (std::vector<std::string>{"(every)|Data/Shaders|recurse", "NSF|Data/Shaders/Water|flat"}));
}

// The lookup hands out the constant's storage and not a copy. A caller can fetch the pointer once
// and see later values, but may read it only while the constant lives.
TEST(NiShaderRegistry, GetGlobalConstantGivesTheLiveBuffer)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    const float value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant("g_Wind", 7, 16, value));
    uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant("g_Wind", size, data));
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(data, NiShaderRegistry::FindByKey("g_Wind")->GetData()) << "the constant's own buffer";
    const float later[4] = {5, 6, 7, 8};
    NiShaderRegistry::SetGlobalConstant("g_Wind", 16, later);
    // The third float went from 3 to 7 without another GetGlobalConstant, so setting writes into
    // the existing buffer and doesn't replace it.
    EXPECT_EQ(static_cast<const float*>(data)[2], 7.0f) << "later values show through the same pointer";
    EXPECT_FALSE(NiShaderRegistry::GetGlobalConstant("g_Calm", size, data));
    // Matches the single registration above and so removes the entry; `data` is not read after
    // this.
    NiShaderRegistry::ReleaseGlobalConstant("g_Wind");
}

TEST(NiShaderRegistry, TheBaseRetrievesNothingAndCallsNoShaderItsDefault)
{
    // Overrides nothing, so the answers below are those of the base class itself.
    class BaseRegistry : public NiShaderRegistry {};
    NiShaderRegistryPtr registry = new BaseRegistry();
    NiShaderPtr shader = new test::CountingShader("Water");
    EXPECT_EQ(registry->RetrieveShader("Water", NiShaderRegistry::DEFAULT_IMPLEMENTATION, true), nullptr);
    // A shader that exists is still not taken for a default implementation, since the base knows
    // of none.
    EXPECT_FALSE(registry->IsDefaultImplementation(shader));
}
