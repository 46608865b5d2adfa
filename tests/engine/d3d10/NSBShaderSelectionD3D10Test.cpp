// Choosing a binary-shader implementation for a Direct3D 10 device: which implementations the
// renderer's capability record can run, the best of them, and the shader made from the choice.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBShader.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The upper half of a version word marks the program kind, FFFE for vertex, FFFF for pixel and
// FFFD for geometry, and the lower half holds major and minor: 0xFFFE0300 is vertex 3.0. Within
// one kind, a larger word is a newer version.
constexpr uint32_t kVS3 = 0xFFFE0300;
constexpr uint32_t kVS4 = 0xFFFE0400;
constexpr uint32_t kPS2 = 0xFFFF0200;
constexpr uint32_t kPS4 = 0xFFFF0400;
constexpr uint32_t kGS4 = 0xFFFD0400;

// A device running vertex and pixel programs 1.0-4.0, preferring 4.0, user version 0 only, on the
// Direct3D 10 platform.
NSBSelectionCriteria Capabilities()
{
    NSBSelectionCriteria capabilities;
    // The three values are the maximum, the minimum and the preferred version, in that order. The
    // geometry range is not set here and keeps its default.
    capabilities.vertex = {kVS4, 0xFFFE0100, kVS4};
    capabilities.pixel = {kPS4, 0xFFFF0100, kPS4};
    capabilities.user = {NSBSelectionCriteria::NO_USER_VERSION, NSBSelectionCriteria::NO_USER_VERSION,
                         NSBSelectionCriteria::NO_USER_VERSION};
    capabilities.platforms = 0x20;
    return capabilities;
}

// The defaults equal the preferred versions of Capabilities, with no platform or software demand,
// so an empty Needs fits that device exactly. Each test then names just the requirement it wants
// to differ.
struct Needs {
    uint32_t vertex = kVS4;
    uint32_t geometry = kGS4;
    uint32_t pixel = kPS4;
    uint32_t platforms = 0;
    bool software = false;
};

void Require(NSBImplementation& implementation, const Needs& needs)
{
    NSBRequirements* requirements = implementation.GetRequirements();
    requirements->SetVSVersion(needs.vertex);
    requirements->SetGSVersion(needs.geometry);
    requirements->SetPSVersion(needs.pixel);
    requirements->SetPlatformFlags(needs.platforms);
    requirements->SetSoftwareVPRequired(needs.software);
}

TEST(NSBShaderD3D10, UsabilityComparesTheRequirementsWithTheCapabilities)
{
    struct Case {
        const char* what;
        Needs needs;
        uint32_t platforms;
        uint32_t usable;
    };
    // The last number is the expected answer: 0 cannot run, 1 runs with some version below the
    // preferred one, 2 has each version at its preferred value. Platform flags of 0 accept the
    // device as it is; otherwise a bit must be shared, so 0x20 against 0x02 fails. A geometry
    // version of 0 counts as an old version, not as an error, and 0xFFFD0401 fails by a single
    // minor step above 4.0.
    const Case cases[] = {
        {"every version at its preferred value", {}, 0x20, 2},
        {"a platform the device has", {.platforms = 0x20}, 0x20, 2},
        {"a platform the device lacks", {.platforms = 0x20}, 0x02, 0},
        {"pixel above the maximum", {.pixel = 0xFFFF0500}, 0x20, 0},
        {"software processing required", {.software = true}, 0x20, 0},
        {"an older vertex version", {.vertex = kVS3}, 0x20, 1},
        {"geometry 0 reads as 0.0 of its kind", {.geometry = 0}, 0x20, 1},
        {"geometry above the maximum", {.geometry = 0xFFFD0401}, 0x20, 0},
        {"vertex above the maximum", {.vertex = 0xFFFE0500}, 0x20, 0},
    };
    for (const Case& c : cases) {
        NSBImplementation implementation;
        Require(implementation, c.needs);
        NSBSelectionCriteria capabilities = Capabilities();
        // Replaces the platform bits row by row, so the mismatch can be tested without a second
        // capability record.
        capabilities.platforms = c.platforms;
        EXPECT_EQ(NSBShader::IsImplementationUsable(&implementation, capabilities), c.usable) << c.what;
    }
    // A null implementation is answered with 0, the same as one that cannot run.
    EXPECT_EQ(NSBShader::IsImplementationUsable(nullptr, Capabilities()), 0u);
}

class NSBShaderSelectionD3D10 : public test::D3D10RendererFixture {
protected:
    NSBShaderSelectionD3D10() { m_kShader.SetName("Water"); }

    NSBImplementation& Add(const char* name, const Needs& needs)
    {
        // Implementations are numbered from 0 in the order they are added. Tests rely on this
        // twice: the search prefers the earlier of two suitable ones, and GetD3D10Shader is asked
        // by number.
        NSBImplementation* implementation = m_kShader.GetImplementation(name, true, m_uiNext++);
        Require(*implementation, needs);
        return *implementation;
    }

    NSBShader m_kShader;
    uint32_t m_uiNext = 0;
    test::ShaderReportRecorder m_kReports;
};

TEST_F(NSBShaderSelectionD3D10, TheBestIsTheFirstUsableImplementationInsideThePreferredWindow)
{
    Add("too new", {.pixel = 0xFFFF0500});
    NSBImplementation& older = Add("older", {.vertex = kVS3, .pixel = kPS2});
    Add("newest", {});
    NSBSelectionCriteria capabilities = Capabilities();
    // Lowering only the preference leaves "newest" runnable, since its pixel version 4.0 is still
    // within the maximum, but puts it above the preferred 2.0. "older", with vertex 3.0 and pixel
    // 2.0, exceeds neither preference and is chosen. "too new" comes first in order but is above
    // the maximum.
    capabilities.pixel.target = kPS2;  // the device prefers pixel programs 2.0

    EXPECT_EQ(m_kShader.FindBestImplementation(capabilities), &older);
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

TEST_F(NSBShaderSelectionD3D10, WithoutAUsableImplementationNoneIsChosenAndThatIsReported)
{
    Add("too new", {.pixel = 0xFFFF0500});

    EXPECT_EQ(m_kShader.FindBestImplementation(Capabilities()), nullptr);

    // The message names the shader, not an implementation, because no single one is to blame.
    EXPECT_EQ(m_kReports.GetTexts(),
              (std::vector<std::string>{"* ERROR: Unable to find usable implementation for Water\n"}));
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].code, 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 0u);
}

TEST_F(NSBShaderSelectionD3D10, TheRendererHoldsTheCapabilityRecordWithPreferredVersionsLoweredToTheMaximum)
{
    // The query is static and goes through the current renderer. Before a record is set the vertex
    // maximum is 0, below every vertex version used here.
    EXPECT_EQ(NiD3D10Renderer::GetCurrentShaderCapabilities().vertex.maximum, 0u) << "nothing runs until set";
    NSBSelectionCriteria capabilities = Capabilities();
    // A preference of 5.0 above the maximum of 4.0 cannot be met, so the renderer stores 4.0
    // instead.
    capabilities.pixel.target = 0xFFFF0500;
    capabilities.geometry = {};
    m_pkRenderer->SetShaderCapabilities(capabilities);

    // Held as a copy, so the checks see one consistent record.
    const NSBSelectionCriteria current = NiD3D10Renderer::GetCurrentShaderCapabilities();
    EXPECT_EQ(current.pixel.target, kPS4);
    EXPECT_EQ(current.vertex.maximum, kVS4);
    EXPECT_EQ(current.platforms, 0x20u);
    EXPECT_EQ(current.geometry.maximum, kGS4) << "the fixed shader-model-4 geometry range";
    EXPECT_EQ(current.geometry.minimum, 0xFFFD0000u);

    // Destroys the renderer ahead of the fixture's own clean-up. The static query must then give
    // an empty record and not the last one set.
    m_pkRenderer.reset();
    EXPECT_EQ(NiD3D10Renderer::GetCurrentShaderCapabilities().platforms, 0u) << "no Direct3D 10 renderer";
}

// Gives the renderer a capability record first, because GetD3D10Shader takes no criteria and
// depends on what the current renderer reports.
class ShaderMadeForTheDevice : public NSBShaderSelectionD3D10 {
protected:
    ShaderMadeForTheDevice() { m_pkRenderer->SetShaderCapabilities(Capabilities()); }
    // The creation callback is static and shared by all shaders, so it would outlast the test that
    // set it. Clearing it here also covers a test that ends early on a fatal assertion.
    ~ShaderMadeForTheDevice() override { NSBShader::SetD3D10ClassCreateCallback(nullptr); }
};

TEST_F(ShaderMadeForTheDevice, TheBestImplementationServesTheDefaultAndAnUnusableRequest)
{
    Add("too new", {.pixel = 0xFFFF0500});
    NSBImplementation& newest = Add("newest", {});

    // The three requests reach the same result in different ways: 0xFFFFFFFF asks for the default,
    // 0 is "too new", which exists but cannot run, and 7 does not exist. "newest" has number 1 and
    // serves each of them.
    for (const uint32_t requested : {0xFFFFFFFFu, 0u, 7u}) {
        NiPointer<NiD3D10BinaryShader> shader = m_kShader.GetD3D10Shader(requested);
        ASSERT_NE(shader, nullptr) << requested;
        EXPECT_EQ(newest.GetCachedShader(), shader) << requested;
        EXPECT_TRUE(shader->IsPreferredImplementation()) << requested;
        // The shader remembers the request and not the number of the implementation that served
        // it: for a request of 7 it reports 7, although number 1 was used.
        EXPECT_EQ(shader->GetImplementation(), requested) << "keeps the number asked for";
        EXPECT_STREQ(shader->GetName().CStr(), "Water");
        EXPECT_TRUE(shader->IsInitialized());
    }
}

TEST_F(ShaderMadeForTheDevice, AUsableRequestIsTakenAndFlaggedBestOnlyWhenItIs)
{
    NSBImplementation& older = Add("older", {.vertex = kVS3});
    Add("newest", {});
    // Number 1 is "newest". It can run, so it is taken as asked even though the search would have
    // picked another.
    NiPointer<NiD3D10BinaryShader> shader = m_kShader.GetD3D10Shader(1);
    ASSERT_NE(shader, nullptr);
    // "older" comes first and exceeds no preferred version, so it wins the search although
    // "newest" matches the preferred versions exactly.
    EXPECT_FALSE(shader->IsPreferredImplementation()) << "the older one is the best here";
    // Only the implementation that was taken gets set up; finding the best one for the flag does
    // not fill it.
    EXPECT_EQ(older.GetCachedShader(), nullptr);
}

TEST_F(ShaderMadeForTheDevice, WithoutAUsableImplementationNoShaderIsMade)
{
    Add("too new", {.pixel = 0xFFFF0500});
    EXPECT_EQ(m_kShader.GetD3D10Shader(0xFFFFFFFF), nullptr);
    EXPECT_EQ(m_kReports.GetReports().size(), 1u);
}

TEST_F(ShaderMadeForTheDevice, AMissingPackingDefinitionLeavesNoShaderAndAnEmptyCache)
{
    NSBImplementation& implementation = Add("newest", {});
    // Names a definition the shader does not hold yet.
    implementation.SetPackingDef("Nowhere");
    EXPECT_EQ(m_kShader.GetD3D10Shader(0), nullptr);
    // Set-up normally leaves its shader in the implementation's cache. A request that fails over
    // the packing definition must not, or a shader without a vertex description would remain
    // there.
    EXPECT_EQ(implementation.GetCachedShader(), nullptr);

    // The definition goes into the shader, where the name is looked up. With it in place the same
    // request succeeds, so the earlier failure is not remembered.
    m_kShader.GetPackingDef("Nowhere", true)->AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_POSITION, 2, 0,
                                                              0, 0);
    NiPointer<NiD3D10BinaryShader> shader = m_kShader.GetD3D10Shader(0);
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->GetVertexDescription(), nullptr);
    EXPECT_EQ(shader->GetVertexDescription()->GetStreamCount(), 1u);
}

TEST_F(ShaderMadeForTheDevice, AClassNameAsksTheCallback)
{
    // Both are static because the callback is a plain function pointer: a lambda converts to one
    // only if it captures nothing, and static locals can be used without capture.
    static NiD3D10BinaryShader* s_pkMade = nullptr;
    static std::string s_kAsked;
    NSBShader::SetD3D10ClassCreateCallback([](const char* className) -> NiD3D10BinaryShader* {
        s_kAsked = className ? className : "";
        // The raw pointer is kept only for the identity check below. The shader's lifetime is in
        // the hands of the smart pointer that receives it from GetD3D10Shader.
        s_pkMade = new NiD3D10BinaryShader;
        return s_pkMade;
    });
    Add("newest", {}).SetClassName("Glass");

    NiPointer<NiD3D10BinaryShader> shader = m_kShader.GetD3D10Shader(0xFFFFFFFF);

    EXPECT_EQ(s_kAsked, "Glass");
    EXPECT_EQ(shader, s_pkMade);
    // The default creator does not know the class and gives null, so a named class depends on a
    // callback that recognises it.
    EXPECT_EQ(NSBShader::DefaultCreateNiD3D10BinaryShader("Glass"), nullptr);
}

} // namespace

TEST_F(ShaderMadeForTheDevice, TheShaderGetsTheUserDataOfShaderImplementationAndEachPassAtItsPosition)
{
    NSBImplementation& implementation = Add("newest", {});
    // Three separate empty sets, told apart by address alone, so a set that reached the wrong
    // level would show up.
    NSBUserDefinedDataSetPtr shaderData = new NSBUserDefinedDataSet;
    NSBUserDefinedDataSetPtr implementationData = new NSBUserDefinedDataSet;
    NSBUserDefinedDataSetPtr secondPassData = new NSBUserDefinedDataSet;
    m_kShader.SetUserDefinedDataSet(shaderData);
    implementation.SetUserDefinedDataSet(implementationData);
    // Creates the first pass and gives it no data. The pass exists, so it keeps position 0 and the
    // second pass's data must stay at 1; a slot that was never created would be closed up instead.
    implementation.GetPass(0, true);
    implementation.GetPass(1, true)->SetUserDefinedDataSet(secondPassData);

    NiPointer<NiD3D10BinaryShader> shader = m_kShader.GetD3D10Shader(0);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetShaderUserDefinedDataSet(), shaderData);
    EXPECT_EQ(shader->GetImplementationUserDefinedDataSet(), implementationData);
    EXPECT_EQ(shader->GetPassUserDefinedDataSet(0), nullptr) << "the first pass has none";
    EXPECT_EQ(shader->GetPassUserDefinedDataSet(1), secondPassData);
}
