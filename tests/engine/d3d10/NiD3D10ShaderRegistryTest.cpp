// The Direct3D 10 shader registry made by the library start-up: shaders by name and implementation,
// retrieval through the libraries, library bookkeeping, and its place beside the Direct3D 9 registry.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10Shader.h"
#include "engine/d3d10/NiD3D10ShaderRegistry.h"
#include "engine/main/render/NiShaderLibraryDescription.h"
#include "support/engine/CountingShader.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A library that answers one shader name and counts how often it is asked.
class AskedLibrary : public NiShaderLibrary {
public:
    // The smart pointer shares ownership, so a shader created in the argument list lives as long
    // as the library.
    AskedLibrary(const char* name, NiShader* shader) : NiShaderLibrary(name), m_spShader(shader) {}

    // Counts before comparing, so requests for other names count too. The renderer and the
    // implementation number are ignored; only the name decides.
    NiShader* GetShader(NiRenderer*, const char* name, uint32_t) override
    {
        ++m_iAsked;
        return std::string(name) == static_cast<const char*>(m_spShader->GetName()) ? m_spShader.Get() : nullptr;
    }
    NiShaderLibraryDescription* GetLibraryDescription() override { return nullptr; }
    void SetLibraryDescription(NiShaderLibraryDescription*) override {}

    int m_iAsked = 0;

private:
    NiShaderPtr m_spShader;
};

class PreferredShader : public NiD3D10Shader {};

// The registry outlives each test, so the destructor empties it of shaders and libraries to keep
// one test's names from answering in the next.
class NiD3D10ShaderRegistryTest : public test::D3D10RendererFixture {
protected:
    NiD3D10ShaderRegistryTest() : m_pkRegistry(NiD3D10ShaderRegistry::GetD3D10Instance())
    {
        EXPECT_NE(m_pkRegistry, nullptr) << "the library start-up made it";
    }
    ~NiD3D10ShaderRegistryTest() override
    {
        m_pkRegistry->Do_RemoveAllShaders();
        m_pkRegistry->Do_RemoveAllLibraries();
    }

    NiD3D10ShaderRegistry* m_pkRegistry;
    test::ShaderReportRecorder m_kReports;
};

TEST_F(NiD3D10ShaderRegistryTest, NamesEndingInDigitsAndImplementationsStayApart)
{
    // The names are chosen to collide if name and number were simply joined: "Water2" with 0 and
    // "Water" with 20 would both read "Water20". Removing the first must leave the second in
    // place.
    test::CountingShader water2("Water", 2);
    test::CountingShader water2Plain("Water2", 0);
    test::CountingShader water20("Water", 20);
    m_pkRegistry->InsertShader(&water2, 2);
    m_pkRegistry->InsertShader(&water2Plain, 0);
    m_pkRegistry->InsertShader(&water20, 20);

    EXPECT_EQ(m_pkRegistry->FindShader("Water", 2), &water2);
    EXPECT_EQ(m_pkRegistry->FindShader("Water2", 0), &water2Plain);
    EXPECT_EQ(m_pkRegistry->FindShader("Water", 20), &water20);
    m_pkRegistry->RemoveShader("Water2", 0);
    EXPECT_EQ(m_pkRegistry->FindShader("Water2", 0), nullptr);
    EXPECT_EQ(m_pkRegistry->FindShader("Water", 20), &water20);
}

TEST_F(NiD3D10ShaderRegistryTest, AnUnknownShaderIsReportedOnlyWhenAsked)
{
    // The last argument decides whether a miss is reported; the result is null either way.
    EXPECT_EQ(m_pkRegistry->RetrieveShader("Nothing", 3, false), nullptr);
    EXPECT_TRUE(m_kReports.GetReports().empty());

    EXPECT_EQ(m_pkRegistry->RetrieveShader("Nothing", 3, true), nullptr);
    EXPECT_EQ(m_kReports.GetTexts(), (std::vector<std::string>{"Failed to find shader Nothing, Implementation 3\n"}));
    // The next check compares the whole list of texts, so the earlier report has to go first.
    m_kReports.Clear();

    EXPECT_EQ(m_pkRegistry->RetrieveShader("", 3, true), nullptr);
    EXPECT_EQ(m_kReports.GetTexts(),
              (std::vector<std::string>{"Attempting to RetrieveShader w/out a valid name!\n"}));
}

TEST_F(NiD3D10ShaderRegistryTest, ALibraryIsAskedOnceAndItsShaderIsThenFoundInTheMap)
{
    NiShaderPtr lake = new test::CountingShader("Lake", 1);
    NiPointer<AskedLibrary> library = new AskedLibrary("Lakes", lake);
    m_pkRegistry->InsertLibrary(library);

    // The first call misses the map, asks the library and stores the answer; the second is served
    // from the map, so the count stays at 1. Reporting is on in both calls, yet finding the shader
    // through a library leaves no report.
    EXPECT_EQ(m_pkRegistry->RetrieveShader("Lake", 1, true), lake);
    EXPECT_EQ(m_pkRegistry->RetrieveShader("Lake", 1, true), lake);
    EXPECT_EQ(library->m_iAsked, 1);
    EXPECT_EQ(m_pkRegistry->FindShader("Lake", 1), lake);
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

TEST_F(NiD3D10ShaderRegistryTest, ALibraryHeldElsewhereStaysRegistered)
{
    // This pointer is a second holder besides the registry, while "Loose" is held by the registry
    // alone. RemoveLibrary drops only the latter, and the walk from GetFirstLibrary then ends
    // after one entry.
    NiPointer<AskedLibrary> held = new AskedLibrary("Held", new test::CountingShader("A", 0));
    m_pkRegistry->InsertLibrary(held);
    m_pkRegistry->InsertLibrary(new AskedLibrary("Loose", new test::CountingShader("B", 0)));

    m_pkRegistry->RemoveLibrary("Held");
    m_pkRegistry->RemoveLibrary("Loose");

    EXPECT_EQ(m_pkRegistry->FindLibrary("Held"), held);
    EXPECT_EQ(m_pkRegistry->FindLibrary("Loose"), nullptr);
    EXPECT_EQ(m_pkRegistry->GetFirstLibrary(), held);
    EXPECT_EQ(m_pkRegistry->GetNextLibrary(), nullptr);
}

TEST_F(NiD3D10ShaderRegistryTest, ThePreferredImplementationIsADirect3D10ShaderAttribute)
{
    PreferredShader preferred;
    test::CountingShader other("Other", 0);
    // The attribute is off until set. A shader without it and a null pointer both answer false.
    EXPECT_FALSE(m_pkRegistry->IsDefaultImplementation(&preferred));
    preferred.SetPreferredImplementation(true);
    EXPECT_TRUE(m_pkRegistry->IsDefaultImplementation(&preferred));
    EXPECT_FALSE(m_pkRegistry->IsDefaultImplementation(&other));
    EXPECT_FALSE(m_pkRegistry->IsDefaultImplementation(nullptr));
}

TEST_F(NiD3D10ShaderRegistryTest, ADestroyedShaderLeavesTheMap)
{
    {
        // The block ends the shader's life while it is still registered. Nothing calls
        // RemoveShader, so its destruction alone must take the entry out, or the last lookup would
        // return a dangling pointer.
        PreferredShader gone;
        gone.SetName("Gone");
        m_pkRegistry->InsertShader(&gone, 0);
        EXPECT_EQ(m_pkRegistry->FindShader("Gone", 0), &gone);
    }
    EXPECT_EQ(m_pkRegistry->FindShader("Gone", 0), nullptr);
}

TEST(NiD3D10ShaderRegistry, WithoutADirect3D10RendererNothingIsRetrieved)
{
    test::ShaderReportRecorder reports;
    NiD3D10ShaderRegistry* registry = NiD3D10ShaderRegistry::GetD3D10Instance();
    ASSERT_NE(registry, nullptr);
    // Reporting is asked for, yet the recorder stays empty: without a renderer the call gives up
    // before the usual report of an unknown shader.
    EXPECT_EQ(registry->RetrieveShader("Anything", 0, true), nullptr);
    EXPECT_TRUE(reports.GetReports().empty()) << "only the debugger hears of it";
}

TEST(NiD3D10ShaderRegistry, StaysBesideTheDirect3D9RegistryAndNamesItsRenderer)
{
    NiD3D10ShaderRegistry* registry = NiD3D10ShaderRegistry::GetD3D10Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(NiShaderRegistry::GetInstance(), nullptr);
    EXPECT_NE(NiShaderRegistry::GetInstance(), registry) << "the Direct3D 9 registry was installed first";
    // Create returns the existing registry instead of making a second one, so pointers obtained
    // earlier stay valid.
    EXPECT_EQ(NiD3D10ShaderRegistry::Create(), registry) << "made once";
    EXPECT_STREQ(NiD3D10ShaderRegistry::GetRendererString(), "D3D10");
}

} // namespace
