// The Direct3D 9 shader registry with a fake shader library: shaders made once per name even when two
// threads ask together, the failure reports, keys by (name, implementation), taking over another
// registry, entries leaving with their shaders, release through the libraries, shaders rebuilt after a
// reset, and the program-version encodings.
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/dx9/NiDX9ShaderRegistry.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

using Registry = NiDX9ShaderRegistry;
using test::RealRenderer;

namespace {

// The smallest shader the registry can hold. Name and implementation are set at once because the
// fake library reports releases by the shader's name, and a shader registered as the default is
// matched by its own implementation number.
class PlainShader : public NiD3DShader {
public:
    PlainShader(const char* name, uint32_t implementation)
    {
        SetName(NiSharedString(name));
        SetImplementation(implementation);
    }
};

// Makes a shader for every name asked, keeps it, and counts the questions.
class FakeLibrary : public NiShaderLibrary {
public:
    explicit FakeLibrary(const char* name) : NiShaderLibrary(name) {}

    // Answers from the map and makes the shader on the first question, so repeated questions for
    // one name and implementation return the same object. A refused name gives null.
    NiShader* GetShader(NiRenderer*, const char* name, uint32_t implementation) override
    {
        // Counted before any refusal, so the counter shows how often the registry came here, not
        // how many shaders were made.
        ++m_iQuestions;
        if (m_bSlow) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // lets a second thread arrive
        }
        if (m_kRefuse == name) {
            return nullptr;
        }
        // operator[] adds a null entry for a new key, and the reference lets the shader be stored
        // straight into it. The "#" keeps "Water1" with 1 apart from "Water" with 11.
        NiPointer<NiShader>& kept = m_kShaders[std::string(name) + "#" + std::to_string(implementation)];
        if (!kept) {
            kept = new PlainShader(name, implementation);
        }
        return kept;
    }
    // Only notes the name. The shader stays in the map, so pointers held by a test remain valid
    // after a release.
    bool ReleaseShader(NiShader* shader) override
    {
        m_kReleased.emplace_back(shader->GetName().CStr());
        return true;
    }
    // Ignores the implementation and always agrees, so a false result in a test is the registry's
    // own decision.
    bool ReleaseShaderByName(const char* name, uint32_t) override
    {
        m_kReleased.emplace_back(name);
        return true;
    }
    NiShaderLibraryDescription* GetLibraryDescription() override { return nullptr; }
    void SetLibraryDescription(NiShaderLibraryDescription*) override {}
    void SetRenderer(NiRenderer* renderer) override { m_pkRenderer = renderer; }

    // Atomic because GetShader may run on two threads at once.
    std::atomic<int> m_iQuestions{0};
    // A plain bool, so it has to be set before the threads start.
    bool m_bSlow = false;
    std::string m_kRefuse;
    NiRenderer* m_pkRenderer = nullptr;
    // These are owning pointers: they keep retrieved shaders alive while the tests use the raw
    // pointers from RetrieveShader.
    std::map<std::string, NiPointer<NiShader>> m_kShaders;
    std::vector<std::string> m_kReleased;  // names the registry asked to release
};

// A second registry, to see one take over from another.
class OtherRegistry : public NiDX9ShaderRegistry {
public:
    OtherRegistry() = default;
};

// Gives each test a live renderer, the engine's registry and one fake library. The registry is
// borrowed from the renderer library and shared by the tests, so each test has to put back what it
// changes there.
class RegistryFixture : public testing::Test {
protected:
    // The renderer member already exists when this runs. A failed ASSERT here makes googletest
    // skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_real.IsValid()) << m_real.Error();
        m_pkRegistry = Registry::GetDX9Instance();
        ASSERT_NE(m_pkRegistry, nullptr) << "the renderer library makes the registry";
        ASSERT_EQ(NiShaderRegistry::GetInstance(), m_pkRegistry);
        ASSERT_EQ(m_pkRegistry->GetRenderer(), m_real.Renderer());
        m_spLibrary = new FakeLibrary("Fake");
        m_pkRegistry->InsertLibrary(m_spLibrary);
    }
    // googletest calls this even when SetUp failed, hence the null check. It runs before the
    // members are destroyed, so the registry is emptied while the renderer still exists, and no
    // shader or library reaches the next test.
    void TearDown() override
    {
        if (m_pkRegistry) {
            m_pkRegistry->Do_RemoveAllShaders();
            m_pkRegistry->Do_RemoveAllLibraries();
        }
    }

    // Declared before the renderer, so it is constructed first and destroyed last, and covers the
    // renderer's whole life.
    test::ShaderReportRecorder m_reports;
    RealRenderer m_real;
    Registry* m_pkRegistry = nullptr;
    // This second reference is also what keeps RemoveLibrary from dropping the library.
    NiPointer<FakeLibrary> m_spLibrary;
};

} // namespace

TEST_F(RegistryFixture, TwoThreadsRetrievingOneNameAskTheLibraryOnce)
{
    // The delay in the library gives the second thread time to ask while the first is still inside
    // GetShader.
    m_spLibrary->m_bSlow = true;
    // Each thread writes its own slot, and the slots are read only after both joins, so no lock is
    // needed.
    NiShader* results[2] = {};
    std::thread first([&] { results[0] = m_pkRegistry->RetrieveShader("Together", 2, true); });
    std::thread second([&] { results[1] = m_pkRegistry->RetrieveShader("Together", 2, true); });
    first.join();
    second.join();
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    // The same pointer alone would not prove this, as the library returns its kept shader for
    // every repeat. The count shows that the second thread was served by the registry.
    EXPECT_EQ(m_spLibrary->m_iQuestions.load(), 1);
    // The cast is valid because the fake library makes nothing but PlainShader, which derives from
    // NiD3DShader. Retrieving a shader also binds it to the renderer and registers it there.
    auto* d3dShader = static_cast<NiD3DShaderInterface*>(results[0]);
    EXPECT_EQ(d3dShader->GetD3DRenderer(), m_real.Renderer());
    EXPECT_TRUE(m_real.Renderer()->IsShaderRegistered(d3dShader));
}

TEST_F(RegistryFixture, FailuresReportWithTheNameAndImplementation)
{
    m_spLibrary->m_kRefuse = "Nowhere";
    m_reports.Clear();
    EXPECT_EQ(m_pkRegistry->RetrieveShader("Nowhere", 3, true), nullptr);
    ASSERT_EQ(m_reports.GetTexts(), (std::vector<std::string>{"Failed to find shader Nowhere, Implementation 3\n"}));
    m_reports.Clear();
    // The last argument decides whether a shader that is not found is reported. An empty name is
    // reported even with false, so the list below holds only that one text.
    EXPECT_EQ(m_pkRegistry->RetrieveShader("Nowhere", 3, false), nullptr);
    EXPECT_EQ(m_pkRegistry->RetrieveShader("", 3, false), nullptr);
    EXPECT_EQ(m_reports.GetTexts(), (std::vector<std::string>{"Attempting to RetrieveShader w/out a valid name!\n"}));
}

TEST_F(RegistryFixture, WithoutARendererTheErrorCallbackIsNotCalled)
{
    // Without a renderer a retrieval stops early: it returns null, reports nothing, even for a
    // null name, and does not ask the library.
    m_pkRegistry->SetRenderer(nullptr);
    m_reports.Clear();
    EXPECT_EQ(m_pkRegistry->RetrieveShader("Anything", 0, true), nullptr);
    EXPECT_EQ(m_pkRegistry->RetrieveShader(nullptr, 0, true), nullptr);
    EXPECT_TRUE(m_reports.GetReports().empty());
    EXPECT_EQ(m_spLibrary->m_iQuestions.load(), 0);
    // Puts the renderer back, since the registry outlives this test, and shows that SetRenderer
    // passes it on to the libraries.
    m_pkRegistry->SetRenderer(m_real.Renderer());
    EXPECT_EQ(m_spLibrary->m_pkRenderer, m_real.Renderer()) << "the libraries get the renderer";
}

TEST_F(RegistryFixture, NamesEndingInFiguresKeepTheirOwnEntries)
{
    // Name and number simply joined would give "Water11" for both shaders, and the second insert
    // would replace the first.
    NiPointer<NiShader> water1 = new PlainShader("Water1", 1);
    NiPointer<NiShader> water = new PlainShader("Water", 11);
    m_pkRegistry->InsertShader(water1, 1);
    m_pkRegistry->InsertShader(water, 11);
    EXPECT_EQ(m_pkRegistry->FindShader("Water1", 1), water1);
    EXPECT_EQ(m_pkRegistry->FindShader("Water", 11), water);
    // Removing one entry must leave the other, so removal has to use the same separate key as the
    // lookup.
    m_pkRegistry->RemoveShader("Water", 11);
    EXPECT_EQ(m_pkRegistry->FindShader("Water1", 1), water1);
    EXPECT_EQ(m_pkRegistry->FindShader("Water", 11), nullptr);
}

TEST_F(RegistryFixture, ADestroyedShaderRemovesItsOwnEntryOnly)
{
    NiPointer<NiShader> kept = new PlainShader("Same", 4);
    NiPointer<NiShader> other = new PlainShader("Same", 4);
    NiPointer<NiShader> elsewhere = new PlainShader("Else", 0);
    m_pkRegistry->InsertShader(elsewhere, 0);
    m_pkRegistry->InsertShader(other, 4);
    m_pkRegistry->InsertShader(kept, 4);  // replaces `other` under the key
    // Destroys this shader, whose key now belongs to `kept`. Its removal has to compare the
    // pointer as well as the key, or it would take out the wrong entry.
    other = nullptr;
    EXPECT_EQ(m_pkRegistry->FindShader("Same", 4), kept) << "another shader of the same key left";
    // The same shader under a second key that differs from its own implementation 4. Clearing by
    // its own name and number alone would miss this entry.
    m_pkRegistry->InsertShader(kept, 9);
    // The last reference: registry entries do not keep a shader alive, so it is destroyed here and
    // both of its entries must go.
    kept = nullptr;
    EXPECT_EQ(m_pkRegistry->FindShader("Same", 4), nullptr);
    EXPECT_EQ(m_pkRegistry->FindShader("Same", 9), nullptr);
    EXPECT_EQ(m_pkRegistry->FindShader("Else", 0), elsewhere);
}

TEST_F(RegistryFixture, OnlyRegisteredShadersAreReleasedThroughTheLibraries)
{
    NiPointer<NiShader> own = new PlainShader("Own", 2);
    NiPointer<NiShader> byDefault = new PlainShader("ByDefault", 5);
    NiPointer<NiShader> stranger = new PlainShader("Stranger", 0);
    m_pkRegistry->InsertShader(own, 2);
    // Stored under the default key although the shader's own implementation is 5, so the release
    // calls have to look there too and then compare that number.
    m_pkRegistry->InsertShader(byDefault, NiShaderRegistry::DEFAULT_IMPLEMENTATION);
    EXPECT_TRUE(m_pkRegistry->ReleaseShader(own));
    EXPECT_TRUE(m_pkRegistry->ReleaseShader(byDefault)) << "registered as the default implementation";
    EXPECT_FALSE(m_pkRegistry->ReleaseShader(stranger));
    // Works a second time, because releasing the shader above did not remove its entry.
    EXPECT_TRUE(m_pkRegistry->ReleaseShaderByName("ByDefault", 5));
    EXPECT_FALSE(m_pkRegistry->ReleaseShaderByName("ByDefault", 6)) << "the default one has implementation 5";
    EXPECT_FALSE(m_pkRegistry->ReleaseShaderByName("Stranger", 0));
    // Three accepted releases, in order. The three refused ones never reached the library.
    EXPECT_EQ(m_spLibrary->m_kReleased, (std::vector<std::string>{"Own", "ByDefault", "ByDefault"}));
}

TEST_F(RegistryFixture, ShadersReleasedForAResetAreBoundAndRebuiltAfterIt)
{
    // The cast holds because the shader comes from the fake library, which makes only NiD3DShader
    // types.
    auto* shader = static_cast<NiD3DShader*>(m_pkRegistry->RetrieveShader("Reset", 1, true));
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->Initialize());
    m_pkRegistry->ReleaseDeviceResources();
    EXPECT_FALSE(shader->IsInitialized()) << "the renderer's list released it";
    // Unregistering also clears the shader's renderer, so RecreateShaders has to bind and register
    // it again before it can initialise it.
    m_real.Renderer()->UnregisterShader(shader);  // out of the list and unbound
    ASSERT_EQ(shader->GetD3DRenderer(), nullptr);

    m_pkRegistry->RecreateShaders();
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_EQ(shader->GetD3DRenderer(), m_real.Renderer());
    EXPECT_TRUE(m_real.Renderer()->IsShaderRegistered(shader));
}

TEST_F(RegistryFixture, SetRendererTakesOverAnotherRegistrysLibrariesAndCallbacks)
{
    // The 7 is just a marker: getting it back from RunParsers below proves that the callback is
    // still in place after the change of registry.
    NiShaderRegistry::SetRunParserCallback([](const char*, NiRenderer*, const char*, bool) -> unsigned int {
        return 7;
    });
    NiPointer<OtherRegistry> other = new OtherRegistry;
    // Giving a registry the renderer makes it the current instance. It takes the libraries out of
    // the previous one, so a library is found in one registry at a time.
    other->SetRenderer(m_real.Renderer());
    EXPECT_EQ(NiShaderRegistry::GetInstance(), other.Get());
    EXPECT_EQ(other->FindLibrary("Fake"), m_spLibrary.Get());
    EXPECT_EQ(m_pkRegistry->FindLibrary("Fake"), nullptr);
    EXPECT_EQ(NiShaderRegistry::RunParsers(nullptr, "x", false), 7u);
    EXPECT_NE(other->GetErrorCallback(), nullptr) << "the report recorder's callback came along";

    // And back, so the library's registry is the engine's again.
    m_pkRegistry->SetRenderer(m_real.Renderer());
    EXPECT_EQ(NiShaderRegistry::GetInstance(), m_pkRegistry);
    EXPECT_EQ(m_pkRegistry->FindLibrary("Fake"), m_spLibrary.Get());
    // The callback is static state and would otherwise stay set for later tests.
    NiShaderRegistry::SetRunParserCallback(nullptr);
}

TEST_F(RegistryFixture, LibrariesIterateAndLeaveOnlyWhenNobodyElseHoldsThem)
{
    // The registry holds the only reference to this one, so it can leave below, while "Fake" is
    // also held by the fixture.
    m_pkRegistry->InsertLibrary(new FakeLibrary("Second"));
    std::vector<std::string> names;
    // GetNextLibrary takes no argument, so the position is kept in the registry and two such loops
    // cannot be nested.
    for (NiShaderLibrary* library = m_pkRegistry->GetFirstLibrary(); library;
         library = m_pkRegistry->GetNextLibrary()) {
        names.emplace_back(library->GetName());
    }
    EXPECT_EQ(names.size(), 2u);
    m_pkRegistry->RemoveLibrary("Fake");  // the fixture still holds it
    EXPECT_NE(m_pkRegistry->FindLibrary("Fake"), nullptr);
    m_pkRegistry->RemoveLibrary("Second");
    EXPECT_EQ(m_pkRegistry->FindLibrary("Second"), nullptr);
}

TEST(NiDX9ShaderRegistry, VersionEncodings)
{
    struct Case {
        uint32_t major, minor, vertex, geometry, pixel;
    };
    // The upper 16 bits give the kind of shader: FFFE vertex, FFFD geometry, FFFF pixel. Below
    // them come a byte for the major and a byte for the minor version, so vertex 2.0 is
    // 0xFFFE0200.
    const Case cases[] = {
        {1, 1, 0xFFFE0101u, 0xFFFD0101u, 0xFFFF0101u},
        {2, 0, 0xFFFE0200u, 0xFFFD0200u, 0xFFFF0200u},
        {3, 0, 0xFFFE0300u, 0xFFFD0300u, 0xFFFF0300u},
        {0, 0, 0xFFFE0000u, 0xFFFD0000u, 0xFFFF0000u},
    };
    // Each version is encoded and then taken apart again, so the two directions have to agree.
    for (const Case& c : cases) {
        EXPECT_EQ(Registry::CreateVertexShaderVersion(c.major, c.minor), c.vertex);
        EXPECT_EQ(Registry::CreateGeometryShaderVersion(c.major, c.minor), c.geometry);
        EXPECT_EQ(Registry::CreatePixelShaderVersion(c.major, c.minor), c.pixel);
        EXPECT_EQ(Registry::GetMajorVertexShaderVersion(c.vertex), c.major);
        EXPECT_EQ(Registry::GetMinorVertexShaderVersion(c.vertex), c.minor);
        EXPECT_EQ(Registry::GetMajorPixelShaderVersion(c.pixel), c.major);
        EXPECT_EQ(Registry::GetMinorPixelShaderVersion(c.pixel), c.minor);
        EXPECT_EQ(Registry::GetMajorGeometryShaderVersion(c.geometry), c.major);
    }
    EXPECT_STREQ(Registry::GetPlatformName(), "DX9");
}

namespace {

// Kept at file scope because the factory is a plain function without an argument to carry the
// material.
NiMaterialPtr s_spInitialMaterial;

NiMaterial* InitialMaterial()
{
    return s_spInitialMaterial;
}

} // namespace

// Does not use the fixture: the requirements and the factory have to be in place before a renderer
// is created.
TEST(NiDX9ShaderRegistryStartup, ARequirementAboveTheDevicesVersionsGivesTheRenderersDefaultMaterial)
{
    Registry* registry = Registry::GetDX9Instance();
    ASSERT_NE(registry, nullptr);
    s_spInitialMaterial = NiSingleShaderMaterial::Create("InitialShader", false);
    NiRenderer::SetInitialDefaultMaterialFactory(&InitialMaterial);
    struct Case {
        uint32_t pixel, vertex;
        bool replaced;
    };
    // Version 9.0 is above anything a Direct3D 9 device offers. The last two rows set one
    // requirement each, so either one alone is enough to replace the material.
    const Case cases[] = {
        {0, 0, false},                                 // no requirement
        {Registry::CreatePixelShaderVersion(1, 1), Registry::CreateVertexShaderVersion(1, 1), false},
        {Registry::CreatePixelShaderVersion(9, 0), 0, true},
        {0, Registry::CreateVertexShaderVersion(9, 0), true},
    };
    for (const Case& c : cases) {
        registry->SetRequiredPixelShaderVersion(c.pixel);
        registry->SetRequiredVertexShaderVersion(c.vertex);
        // Created inside the loop, because the requirements are compared when a renderer is made.
        // Each one is destroyed at the end of its pass.
        RealRenderer real;
        ASSERT_TRUE(real.IsValid()) << real.Error();
        // The initial material is remembered in every case. Only the default material chosen from
        // it changes.
        ASSERT_EQ(real.Renderer()->GetInitialDefaultMaterial(), s_spInitialMaterial.Get());
        EXPECT_EQ(real.Renderer()->GetDefaultMaterial(),
                  c.replaced ? real.Renderer()->GetRendererDefaultMaterial() : s_spInitialMaterial.Get())
            << std::hex << c.pixel << " " << c.vertex;
    }
    // All of this is shared state, so it is reset for later tests. The factory goes before the
    // material it returns.
    registry->SetRequiredPixelShaderVersion(0);
    registry->SetRequiredVertexShaderVersion(0);
    NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
    s_spInitialMaterial = nullptr;
}

TEST(NiDX9ShaderRegistryStartup, LibraryStartupTwiceChangesNothingAndShutdownLeavesNoRegistry)
{
    ASSERT_TRUE(NiDX9RendererLibraryIsStarted());
    // Both pointers are kept so that the second startup can be checked for identity: the same
    // objects, not equal new ones.
    Registry* registry = Registry::GetDX9Instance();
    NiD3DProgramCreator* hlsl = NiD3DShaderProgramFactory::GetCreatorForFile("a.hlsl");
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(hlsl, nullptr);

    NiDX9RendererLibraryStartup();
    EXPECT_EQ(Registry::GetDX9Instance(), registry);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetCreatorForFile("a.hlsl"), hlsl);

    // One shutdown is enough after two startups, so the calls are not counted. From here on
    // `registry` and `hlsl` must not be used.
    NiDX9RendererLibraryShutdown();
    EXPECT_EQ(Registry::GetDX9Instance(), nullptr);
    EXPECT_EQ(NiShaderRegistry::GetInstance(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetCreatorForFile("a.hlsl"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetCreatorForFile("a.vso"), nullptr);

    NiDX9RendererLibraryStartup();  // as the rest of the tests expect it
    // Only checked for not being null: comparing with the old pointer would mean nothing, as a new
    // registry may land at any address.
    EXPECT_NE(Registry::GetDX9Instance(), nullptr);
    EXPECT_EQ(NiShaderRegistry::GetInstance(), Registry::GetDX9Instance());
    EXPECT_NE(NiD3DShaderProgramFactory::GetCreatorForFile("a.hlsl"), nullptr);
}
