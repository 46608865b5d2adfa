// The single-shader material: creation by shader name and from a shader (one material per name),
// the shader it chooses for an implementation, its vertex inputs, unloading, and its place as the
// core's single-shader material factory (geometries that name its material in a file).
#include "support/engine/CountingShader.h"
#include "support/engine/TestShaderLibrary.h"
#include "support/engine/TestShaderRegistry.h"
#include "support/engine/VertexInputs.h"

#include "engine/main/render/NiMaterialLibrary.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/main/object/NifStream.h"
#include "engine/material/NiMaterialSystem.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::CountingShader;
using test::TestShaderLibrary;
using test::TestShaderRegistry;

namespace {

// The request for the best implementation instead of a numbered one; loading at creation asks the
// registry with it too.
constexpr uint32_t kBest = NiShaderRegistry::DEFAULT_IMPLEMENTATION;

// A material of another class.
class OtherMaterial : public NiMaterial {
public:
    // Passing the name to the base is enough for the single-shader material's creation functions
    // to find this object under it.
    explicit OtherMaterial(const char* name) : NiMaterial(NiSharedString(name)) {}
    // The overrides only make the class concrete. The tests use its name and its type, never its
    // shaders.
    bool IsShaderCurrent(NiShader*, NiGeometry*, NiSkinInstance*, NiPropertyState*, NiDynamicEffectState*,
                         uint32_t) override
    {
        return false;
    }
    NiShaderPtr GetCurrentShader(NiGeometry*, NiSkinInstance*, NiPropertyState*, NiDynamicEffectState*,
                                 uint32_t) override
    {
        return nullptr;
    }
    bool ListVertexInputs(NiGeometry*, uint32_t, NiVertexInputEntry*) override { return false; }
    void UnloadShaders() override {}
};

// Gives null both for null and for a material of another class, so tests can check the class and
// read the shader in one step. The type test has to come before the static_cast, which checks
// nothing itself.
NiSingleShaderMaterial* AsSingleShader(NiMaterial* material)
{
    return material && NiSingleShaderMaterial::ms_kRTTI.IsBaseOf(material->GetType())
               ? static_cast<NiSingleShaderMaterial*>(material)
               : nullptr;
}

// Copies the values into a block from NiMemAlloc and leaves it to the caller. The copy assigns
// into raw memory, so T has to be plain data such as NiPoint3 or uint16_t.
template <class T>
T* EngineArray(std::initializer_list<T> values)
{
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

// The smallest shape that can be saved: three vertices and one triangle over them, with the
// optional arrays null.
NiPointer<NiTriShape> Triangle()
{
    return new NiTriShape(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0,
                          0, 1, EngineArray<uint16_t>({0, 1, 2}));
}

} // namespace

TEST(NiSingleShaderMaterial, TheMaterialLibraryStartUpInstallsItAsTheCoresFactory)
{
    EXPECT_GE(NiMaterialSystemInstall(), 2) << "the static initialiser ran first";
    // The call goes through the core's library and not through NiSingleShaderMaterial, so getting
    // that class back shows that the factory is installed. With load-now false no registry is
    // needed.
    NiMaterialPtr made = NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial("Rock", false);
    ASSERT_NE(AsSingleShader(made), nullptr);
    EXPECT_STREQ(made->GetName().CStr(), "Rock");
    EXPECT_STREQ(made->GetType()->GetName(), "NiSingleShaderMaterial");
    EXPECT_EQ(made->GetType()->GetBaseType(), &NiMaterial::ms_kRTTI);

    NiShaderPtr shader = new CountingShader("Moss");
    NiMaterialPtr held = NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(shader, true);
    ASSERT_NE(AsSingleShader(held), nullptr);
    EXPECT_EQ(AsSingleShader(held)->GetShader(), shader.Get());
    EXPECT_TRUE(AsSingleShader(held)->GetKeepShader());
}

// A second creation finds the living material by its name and returns before the registry is
// asked. Both results are held in pointers, because a name can be found only while its material
// lives.
TEST(NiSingleShaderMaterial, OneNameMakesOneMaterialAndAsksTheRegistryOnce)
{
    // Constructing the registry makes it the one that materials ask; nothing hands it to them. It
    // records each request, so the tests can count them.
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    NiMaterialPtr first = NiSingleShaderMaterial::Create("X", true);
    NiMaterialPtr second = NiSingleShaderMaterial::Create("X", true);
    EXPECT_EQ(first, second);
    ASSERT_EQ(registry->m_kRetrievals.size(), 1u);
    EXPECT_EQ(registry->m_kRetrievals[0].name, "X");
    EXPECT_EQ(registry->m_kRetrievals[0].implementation, kBest);
    // Loading at creation asks quietly. A request made when a shader is needed for drawing does
    // report failure, as the GetCurrentShader test shows.
    EXPECT_FALSE(registry->m_kRetrievals[0].reportFailure);
    EXPECT_EQ(AsSingleShader(first)->GetShader(), nullptr) << "the shader is loaded, not kept";

    NiMaterialPtr later = NiSingleShaderMaterial::Create("Y", false);
    EXPECT_EQ(registry->m_kRetrievals.size(), 1u) << "without load-now nothing is asked";
    EXPECT_STREQ(AsSingleShader(later)->GetShaderName().CStr(), "Y");
}

// The name is looked up before anything else, so the caller can get a material that is not a
// single-shader one and has to check the class before casting.
TEST(NiSingleShaderMaterial, AnExistingMaterialOfTheNameIsReturnedWhateverItsClass)
{
    NiMaterialPtr other = new OtherMaterial("Lava");
    EXPECT_EQ(NiSingleShaderMaterial::Create("Lava", true), other.Get());
    // The lookup also comes before the shader is initialised. On a name that is already taken, the
    // shader passed in is neither initialised nor used.
    NiPointer<CountingShader> shader = new CountingShader("Lava");
    EXPECT_EQ(NiSingleShaderMaterial::CreateFromShader(shader, true), other.Get());
    EXPECT_EQ(shader->m_uiInitializations, 0u) << "nothing new was made";
    EXPECT_EQ(NiSingleShaderMaterial::CreateFromShader(nullptr, true), nullptr);

    NiPointer<CountingShader> fresh = new CountingShader("Ice");
    NiMaterialPtr ice = NiSingleShaderMaterial::CreateFromShader(fresh, false);
    ASSERT_NE(AsSingleShader(ice), nullptr);
    EXPECT_EQ(NiMaterial::FindMaterial("Ice"), ice.Get());
    EXPECT_EQ(fresh->m_uiInitializations, 1u) << "an uninitialised shader is initialised";
    EXPECT_TRUE(fresh->IsInitialized());
    EXPECT_EQ(fresh->GetRefCount(), 2u) << "the test's reference and the material's";

    // The test's own call makes the count 1; it would be 2 if the creation did not check
    // IsInitialized first.
    NiPointer<CountingShader> ready = new CountingShader("Snow");
    ready->Initialize();
    NiMaterialPtr snow = NiSingleShaderMaterial::CreateFromShader(ready, false);
    EXPECT_EQ(ready->m_uiInitializations, 1u) << "an initialised shader is not initialised again";
}

// The two materials differ only in the keep flag. Unloading reaches every living material, but one
// with the flag set holds on to its shader.
TEST(NiSingleShaderMaterial, TheKeepFlagKeepsTheShaderThroughUnloading)
{
    NiPointer<CountingShader> kept = new CountingShader("Kept");
    NiPointer<CountingShader> dropped = new CountingShader("Dropped");
    NiMaterialPtr keeping = NiSingleShaderMaterial::CreateFromShader(kept, true);
    NiMaterialPtr notKeeping = NiSingleShaderMaterial::CreateFromShader(dropped, false);
    NiMaterial::UnloadShadersForAllMaterials();
    EXPECT_EQ(AsSingleShader(keeping)->GetShader(), kept.Get());
    EXPECT_EQ(AsSingleShader(notKeeping)->GetShader(), nullptr);
    // One reference is left, the test's own, so the material has really released the shader and
    // not just hidden it.
    EXPECT_EQ(dropped->GetRefCount(), 1u);
    // The name has to survive, since it is what the material uses to retrieve a shader again.
    EXPECT_STREQ(AsSingleShader(notKeeping)->GetShaderName().CStr(), "Dropped") << "the name stays";
}

// The material holds no shader here, so a comparison by pointer could not succeed. The
// implementation plays no part either: the shader has 3 and the call asks for 0. A null shader is
// never current.
TEST(NiSingleShaderMaterial, IsShaderCurrentComparesTheShaderName)
{
    NiMaterialPtr material = NiSingleShaderMaterial::Create("Water", false);
    NiShaderPtr water = new CountingShader("Water", 3);
    NiShaderPtr lava = new CountingShader("Lava");
    EXPECT_TRUE(material->IsShaderCurrent(water, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(material->IsShaderCurrent(lava, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(material->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

// The held shader is used when its implementation is the one asked for, or when the best is asked
// for and the registry calls the held one the default. Otherwise the registry is asked, and its
// shader is initialised before it is returned.
TEST(NiSingleShaderMaterial, GetCurrentShaderTakesTheHeldShaderOrRetrievesOne)
{
    struct Case {
        const char* what;
        uint32_t heldImplementation;
        uint32_t asked;
        // Matters only when the best is asked for: in the fourth row it is true, yet asking for
        // implementation 1 still goes to the registry.
        bool registryCallsItDefault;
        bool retrievedInitialises;
        bool expectHeld;        // else the retrieved shader (or null when its initialisation fails)
    };
    const Case cases[] = {
        {"the held implementation", 2, 2, false, true, true},
        {"the best, and the held one is the default", 2, kBest, true, true, true},
        {"the best, the held one is not the default", 2, kBest, false, true, false},
        {"another implementation", 2, 1, true, true, false},
        {"a retrieved shader that fails to initialise", 2, 1, false, false, false},
    };
    for (const Case& c : cases) {
        // Everything is made anew for each row. The material of the previous row is gone by now;
        // if it still lived, the creation below would find "Glass" and return it with the old held
        // shader.
        NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
        registry->m_bDefaultImplementation = c.registryCallsItDefault;
        NiPointer<CountingShader> held = new CountingShader("Glass", c.heldImplementation);
        // No row asks for implementation 9, so a match shows that the registry's answer is taken
        // as it is, without comparing its number.
        NiPointer<CountingShader> retrieved = new CountingShader("Glass", 9);
        retrieved->m_bInitializeResult = c.retrievedInitialises;
        registry->SetShader("Glass", retrieved);
        NiMaterialPtr material = NiSingleShaderMaterial::CreateFromShader(held, false);

        NiShaderPtr chosen = material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, c.asked);
        if (c.expectHeld) {
            EXPECT_EQ(chosen, held) << c.what;
            EXPECT_TRUE(registry->m_kRetrievals.empty()) << c.what;
            // The held shader must be returned without a request to the registry, so the checks on
            // the request do not apply to these rows.
            continue;
        }
        ASSERT_EQ(registry->m_kRetrievals.size(), 1u) << c.what;
        EXPECT_EQ(registry->m_kRetrievals[0].implementation, c.asked) << c.what;
        EXPECT_TRUE(registry->m_kRetrievals[0].reportFailure) << c.what;
        EXPECT_EQ(retrieved->m_uiInitializations, 1u) << c.what;
        // A failed initialisation gives null and does not fall back to the held shader, even
        // though one is there.
        EXPECT_EQ(chosen, c.retrievedInitialises ? retrieved.Get() : nullptr) << c.what;
        EXPECT_EQ(AsSingleShader(material)->GetShader(), held.Get()) << c.what << ": a retrieved shader is not kept";
    }
}

// Covers both ways to have no shader: no registry at all, and a registry that knows no shader of
// this name. Both give null, and listing the inputs then fails with an empty list.
TEST(NiSingleShaderMaterial, WithoutAShaderThereIsNothingToDrawOrList)
{
    NiMaterialPtr material = NiSingleShaderMaterial::Create("Missing", false);
    EXPECT_EQ(material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, kBest), nullptr) << "no registry";

    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    EXPECT_EQ(material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, kBest), nullptr);
    NiVertexInputEntry entries[NiShaderDeclaration::MAX_INPUTS];
    // A real entry goes in first, so the end mark found afterwards must have been written by the
    // failing call.
    entries[0] = test::MakeInput(0, NiShaderDeclaration::SPTYPE_FLOAT3, NiShaderDeclaration::SPUSAGE_POSITION, 0);
    EXPECT_FALSE(material->ListVertexInputs(nullptr, kBest, entries));
    EXPECT_EQ(entries[0].m_iUsageIndex, NiVertexInputEntry::USAGE_INDEX_END) << "an empty list";
    // One request from GetCurrentShader and one from ListVertexInputs. The failure does not stop
    // the material from asking again, and the call made before the registry existed is not
    // counted.
    EXPECT_EQ(registry->m_kRetrievals.size(), 2u);
}

// The material is created without loading, so the shader behind the list can come only from the
// registry. Unlike GetCurrentShader, listing leaves that shader uninitialised.
TEST(NiSingleShaderMaterial, VertexInputsAreTheChosenShadersOwn)
{
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    NiPointer<CountingShader> shader = new CountingShader("Skin");
    shader->m_kInputs = {
        test::MakeInput(0, NiShaderDeclaration::SPTYPE_FLOAT3, NiShaderDeclaration::SPUSAGE_POSITION, 0),
        test::MakeInput(5, NiShaderDeclaration::SPTYPE_FLOAT2, NiShaderDeclaration::SPUSAGE_TEXCOORD, 0)};
    registry->SetShader("Skin", shader);
    NiMaterialPtr material = NiSingleShaderMaterial::Create("Skin", false);
    NiVertexInputEntry entries[NiShaderDeclaration::MAX_INPUTS];
    ASSERT_TRUE(material->ListVertexInputs(nullptr, kBest, entries));
    EXPECT_EQ(test::InputNames(entries), (std::vector<std::string>{"POSITION 0", "TEXCOORD 0"}));
    EXPECT_EQ(shader->m_uiInitializations, 0u) << "listing inputs needs no initialised shader";
}

// A full round trip: a shape is saved with its material's name, everything is released, and
// loading has to make the material again through the core's factory.
TEST(NiSingleShaderMaterial, AGeometryNamingItsMaterialInAFileGetsOne)
{
    // The file: a triangle whose material is named "ZS_CharObject".
    std::vector<char> bytes;
    {
        // The block ends the lives of the shape, the material and the writer, which holds the
        // shape too. If the material lived on, loading could find it by name and the factory would
        // go untested.
        NiPointer<NiTriShape> shape = Triangle();
        NiMaterialPtr material = NiSingleShaderMaterial::Create("ZS_CharObject", false);
        shape->AddMaterial(material);
        NifStream writer;
        writer.InsertTopObject(shape);
        char* saved = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(writer.SaveBuffer(saved, size));
        // The bytes are copied out because SaveBuffer hands over a buffer that the caller frees
        // with NiMemFree.
        bytes.assign(saved, saved + size);
        NiMemFree(saved);
    }
    ASSERT_EQ(NiMaterial::FindMaterial("ZS_CharObject"), nullptr) << "the material went with the shape";

    // A shader library describes the shader; the core's single-shader library offers its material.
    NiPointer<TestShaderRegistry> registry = new TestShaderRegistry();
    // The registry, its library and the shader have to be in place before LoadBuffer, since the
    // material is created and asks for its shader during the load.
    registry->AddLibrary(new TestShaderLibrary("NSB", {"ZS_CharObject"}));
    NiPointer<CountingShader> shader = new CountingShader("ZS_CharObject");
    registry->SetShader("ZS_CharObject", shader);

    NifStream reader;
    ASSERT_TRUE(reader.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << reader.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiTriShape>(reader.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    NiSingleShaderMaterial* material = AsSingleShader(loaded->GetActiveMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetShaderName().CStr(), "ZS_CharObject");
    // The saved material was created without load-now, so the request comes from how the library
    // creates materials, not from anything the file carries.
    ASSERT_EQ(registry->m_kRetrievals.size(), 1u) << "the library's material loads its shader at once";
    EXPECT_EQ(registry->m_kRetrievals[0].implementation, kBest);
    // The loaded geometry ends up with the registry's own shader object, already initialised,
    // without a draw or a further call.
    EXPECT_EQ(loaded->GetActiveShader(), shader.Get());
    EXPECT_TRUE(shader->IsInitialized());
    // Has to come last: loaded and material are plain pointers, and the reader's reference is what
    // the test relies on to keep the shape alive.
    reader.RemoveAllTopObjects();
}
