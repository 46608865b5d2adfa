// Geometry: material entries and the shader each hands out, loading materials from every layout
// version (with and without a renderer), saving them back, cloning, baking transforms, consistency,
// culling, purging and drawing.
#include "GeometryTestClasses.h"
#include "MaterialTestClasses.h"
#include "NamedTestClasses.h"
#include "support/NifFileBuilder.h"
#include "SceneTestClasses.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::CountingMaterial;
using test::CountingShader;
using test::NifBytes;
using test::NifFileSpec;
using test::TestGeometry;
using test::TestGeometryData;
using test::TestRenderer;

namespace {

using Entry = NiMaterialEntry;

// Tests geometry objects from choosing a material to being drawn. The first tests count how often
// a material is asked for a shader and follow the entry status that decides it. GeometryFile then
// writes material lists in the layout of a given version, LoadGeometry reads them back, and the
// results depend on which materials are alive, on the factory and on whether a renderer exists at
// load time. The later tests cover cloning, baked transforms, consistency, culling, purging and
// drawing, with small counting subclasses recording what the geometry calls.
NiPointer<TestGeometryData> MakeData(const std::vector<NiPoint3>& vertices, const std::vector<NiPoint3>& normals = {})
{
    return new TestGeometryData(vertices, normals, {}, {}, 0);
}

} // namespace

// --- material entries ---

TEST(NiGeometry, AddMaterialOfAnAttachedMaterialOnlySelectsIt)
{
    NiPointer<TestGeometry> geometry = new TestGeometry();
    NiPointer<CountingMaterial> stone = new CountingMaterial("Stone");
    NiPointer<CountingMaterial> wood = new CountingMaterial("Wood");
    EXPECT_EQ(geometry->GetActiveMaterialIndex(), NiGeometry::NO_ACTIVE_MATERIAL);

    EXPECT_TRUE(geometry->AddMaterial(stone, 3));
    EXPECT_TRUE(geometry->AddMaterial(wood, 4));
    EXPECT_EQ(geometry->GetMaterialCount(), 2u);
    // AddMaterial both attaches and selects, so the material added last is the active one.
    EXPECT_EQ(geometry->GetActiveMaterial(), wood.Get());

    // Stone is already entry 0, so the call only moves the selection back to it, and the 99 is
    // dropped in favour of the stored 3.
    EXPECT_TRUE(geometry->AddMaterial(stone, 99));
    EXPECT_EQ(geometry->GetMaterialCount(), 2u) << "no second entry for an attached material";
    EXPECT_EQ(geometry->GetActiveMaterialIndex(), 0u);
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetExtra(), 3u) << "the entry keeps its extra value";

    EXPECT_FALSE(geometry->AttachMaterial(wood, 5)) << "already attached";
    EXPECT_FALSE(geometry->AttachMaterial(nullptr, 5));
    NiPointer<CountingMaterial> glass = new CountingMaterial("Glass");
    EXPECT_TRUE(geometry->AttachMaterial(glass, 6));
    EXPECT_EQ(geometry->GetActiveMaterialIndex(), 0u) << "attaching does not select";
    // A new entry has no shader yet and starts out due for a check.
    EXPECT_EQ(geometry->GetMaterialEntry(2).GetStatus(), Entry::STATUS_RECHECK);

    EXPECT_TRUE(geometry->SelectMaterial(glass));
    EXPECT_EQ(geometry->GetActiveMaterialIndex(), 2u);
    NiPointer<CountingMaterial> stranger = new CountingMaterial("Stranger");
    // A failed selection does not fall back to the earlier choice: glass was active before this
    // call, and no material is active after it.
    EXPECT_FALSE(geometry->SelectMaterial(stranger));
    EXPECT_EQ(geometry->GetActiveMaterialIndex(), NiGeometry::NO_ACTIVE_MATERIAL);
    // Null is accepted and means that no material is active; the three entries stay attached.
    EXPECT_TRUE(geometry->AddMaterial(nullptr));
    EXPECT_EQ(geometry->GetActiveMaterialIndex(), NiGeometry::NO_ACTIVE_MATERIAL);
    EXPECT_EQ(geometry->GetActiveShader(), nullptr);

    // One reference from the local pointer and one from the entry. Once the geometry is gone only
    // the local one is left.
    EXPECT_EQ(stone->GetRefCount(), 2u) << "one reference per entry, kept through the array's growth";
    geometry = nullptr;
    EXPECT_EQ(stone->GetRefCount(), 1u);
    EXPECT_EQ(glass->GetRefCount(), 1u);
}

TEST(NiGeometry, TheMaterialIsAskedForAShaderOncePerRecheck)
{
    NiPointer<TestGeometry> geometry = new TestGeometry();
    // While this flag is set, even a checked entry is asked again on every request, which would
    // spoil the exact counts below.
    geometry->SetDefaultMaterialNeedsUpdateFlag(false);
    NiPointer<CountingMaterial> material = new CountingMaterial("Stone");
    geometry->AddMaterial(material, 42);

    NiShader* first = geometry->GetActiveShader();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(material->m_uiShaderRequests, 1u);
    // An entry without a shader skips the question whether its shader is current and asks for one
    // straight away.
    EXPECT_EQ(material->m_uiCurrentChecks, 0u) << "nothing cached yet to check";
    EXPECT_EQ(material->m_uiLastExtra, 42u);
    EXPECT_EQ(material->m_pkLastGeometry, geometry.Get());
    EXPECT_EQ(static_cast<CountingShader*>(first)->m_kAttachedTo, std::vector<NiGeometry*>{geometry.Get()});
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetStatus(), Entry::STATUS_CHECKED);

    EXPECT_EQ(geometry->GetActiveShader(), first);
    EXPECT_EQ(geometry->GetValidShader(), first);
    EXPECT_EQ(material->m_uiShaderRequests, 1u) << "a checked entry reuses its shader";
    // The GetActiveShader call just before found the entry checked and asked nothing;
    // GetValidShader put the question to the material, which makes one check.
    EXPECT_EQ(material->m_uiCurrentChecks, 1u) << "only GetValidShader asked whether it is current";

    // A property change marks the entry: the material is asked whether the shader is still current.
    NiPropertyStatePtr state = new NiPropertyState();
    geometry->UpdatePropertiesDownward(state);
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetStatus(), Entry::STATUS_RECHECK);
    // With a re-check due it returns null without asking the material, so the rise from 1 to 2
    // checks below comes from GetActiveShader alone.
    EXPECT_EQ(geometry->GetValidShader(), nullptr) << "a re-check is due";
    EXPECT_EQ(geometry->GetActiveShader(), first);
    EXPECT_EQ(material->m_uiCurrentChecks, 2u);
    EXPECT_EQ(material->m_uiShaderRequests, 1u) << "a current shader is kept";
    EXPECT_EQ(material->m_pkLastPropertyState, state.Get());

    // An effect change with a shader that is no longer current: one new shader, attached once.
    material->m_bShaderCurrent = false;
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState();
    geometry->UpdateEffectsDownward(effects);
    // The effect change makes a check due, the material says the cached shader is out of date, and
    // a second one is requested in the same call.
    NiShader* second = geometry->GetActiveShader();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(material->m_uiShaderRequests, 2u);
    EXPECT_EQ(material->m_pkLastEffectState, effects.Get());
    EXPECT_EQ(static_cast<CountingShader*>(second)->m_kAttachedTo.size(), 1u);
    // The material still reports shaders as out of date, yet the entry is checked again and the
    // flag is off, so the new shader is reused without a further question.
    EXPECT_EQ(geometry->GetActiveShader(), second);
    EXPECT_EQ(material->m_uiShaderRequests, 2u);

    // While the default-material flag is set, a checked entry is asked on every request.
    geometry->SetDefaultMaterialNeedsUpdateFlag(true);
    material->m_bShaderCurrent = true;
    // Taken as a starting point so the next lines measure only their own two requests. Each adds
    // one check and no new shader, since the material now calls its shader current.
    const uint32_t checks = material->m_uiCurrentChecks;
    geometry->GetActiveShader();
    geometry->GetActiveShader();
    EXPECT_EQ(material->m_uiCurrentChecks, checks + 2);
    EXPECT_EQ(material->m_uiShaderRequests, 2u);
}

TEST(NiGeometry, AMaterialWithoutAShaderLeavesTheEntryAsItWas)
{
    NiPointer<TestGeometry> geometry = new TestGeometry();
    NiPointer<CountingMaterial> material = new CountingMaterial("Empty");
    // The material refuses to make a shader, so every request fails until this is set back.
    material->m_bMakeShaders = false;
    geometry->AddMaterial(material);
    EXPECT_EQ(geometry->GetActiveShader(), nullptr);
    // The second call shows that a failure is not remembered: the material is asked again, and the
    // count reaches 2.
    EXPECT_EQ(geometry->GetActiveShader(), nullptr);
    EXPECT_EQ(material->m_uiShaderRequests, 2u) << "an entry without a shader asks again";
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetStatus(), Entry::STATUS_RECHECK);
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetCachedShader(), nullptr);

    // Moves the entry out of the re-check state by hand, so the success further down can only be
    // due to the missing shader.
    geometry->SetMaterialNeedsUpdate(false);
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetStatus(), Entry::STATUS_NO_RECHECK);
    material->m_bMakeShaders = true;
    EXPECT_NE(geometry->GetActiveShader(), nullptr) << "no shader cached: the material is asked even without a re-check";
}

TEST(NiGeometry, TheRendererDrawsWithItsDefaultMaterialAndRestoresTheChoice)
{
    NiPointer<TestGeometry> geometry = new TestGeometry();
    NiPointer<CountingMaterial> own = new CountingMaterial("Own");
    NiPointer<CountingMaterial> fallback = new CountingMaterial("Fallback");
    geometry->AddMaterial(own);

    // The raw pointer stays valid because the geometry's entry and the local pointer both hold the
    // material.
    NiMaterial* remembered = geometry->GetActiveMaterial();
    // Adding also selects, so the shader request that follows goes to the fallback and not to the
    // geometry's own material.
    geometry->AddMaterial(fallback, Entry::DEFAULT_EXTRA);
    EXPECT_NE(geometry->GetActiveShader(), nullptr);
    EXPECT_EQ(fallback->m_uiShaderRequests, 1u);
    // The old material is still attached, so selecting it is enough to restore it. The fallback
    // keeps its entry but is no longer active.
    EXPECT_TRUE(geometry->SelectMaterial(remembered));
    EXPECT_EQ(geometry->GetActiveMaterial(), own.Get());
    EXPECT_EQ(own->m_uiShaderRequests, 0u);
}

TEST(NiGeometry, AddMaterialByNameAndAddShaderMaterialFindOrMakeTheMaterial)
{
    test::ScopedCountingMaterialFactory factory;
    NiPointer<TestGeometry> geometry = new TestGeometry();
    // Held for the whole test, because the lookup by name must find a living material.
    NiPointer<CountingMaterial> live = new CountingMaterial("Live");
    EXPECT_TRUE(geometry->AddMaterialByName("Live", 8));
    EXPECT_EQ(geometry->GetActiveMaterial(), live.Get());

    // An unknown name is treated like a null material: the call returns true, the choice of "Live"
    // is cleared and no entry is added.
    EXPECT_TRUE(geometry->AddMaterialByName("Unknown"));
    EXPECT_EQ(geometry->GetActiveMaterial(), nullptr) << "no library knows the name";
    EXPECT_EQ(geometry->GetMaterialCount(), 1u);

    NiShaderPtr shader = new CountingShader("Lava");
    // Makes a material named after the shader. It becomes entry 1, since "Live" is entry 0 and the
    // unknown name added none.
    EXPECT_TRUE(geometry->AddShaderMaterial(shader));
    ASSERT_NE(geometry->GetActiveMaterial(), nullptr);
    EXPECT_STREQ(geometry->GetActiveMaterial()->GetName().CStr(), "Lava");
    EXPECT_EQ(geometry->GetMaterialEntry(1).GetExtra(), Entry::DEFAULT_EXTRA);
    EXPECT_EQ(geometry->GetActiveShader(), shader.Get()) << "the single-shader material draws with that shader";
}

// --- loading and saving ---

namespace {

// The NiAVObject part of a block: no name, extra data, controller, properties or collision object.
void AVObjectPart(NifBytes& block, uint32_t version)
{
    if (version <= NIF_VERSION_10_1_0_113) {
        block.U32(0);  // load group
    }
    if (version >= NIF_VERSION_20_1_0_1) {
        block.U32(NifStream::NULL_LINK);  // name: string-table index
    } else {
        block.U32(0);  // name: empty text
    }
    block.U32(0).U32(NifStream::NULL_LINK);  // extra data, controller
    block.U16(NiAVObject::DEFAULT_FLAGS);
    // Zero translation here, an identity rotation on the next line and scale 1 after it, so the
    // object's own transform changes nothing.
    block.F32(0).F32(0).F32(0);
    block.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);
    block.F32(1);
    block.U32(0).U32(NifStream::NULL_LINK);  // properties, collision object
}

// A material as a file stores it: a name to be resolved when loading, and the extra value kept in
// the entry.
struct MaterialRecord {
    const char* name;
    uint32_t extra;
};

// A file of one TestGeometry without data or skin, its materials in the layout of `version`.
// Older files name `records[0]` as their shader (none when `records` is empty).
std::vector<uint8_t> GeometryFile(uint32_t version, const std::vector<MaterialRecord>& records, uint32_t active = 0,
                                  uint8_t flag = 1)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"TestGeometry"};
    NifBytes block = spec.NewBlock();
    AVObjectPart(block, version);
    block.U32(NifStream::NULL_LINK).U32(NifStream::NULL_LINK);  // data, skin
    if (version < NIF_VERSION_20_2_0_5) {
        block.U8(records.empty() ? 0 : 1);
        if (!records.empty()) {
            if (version >= NIF_VERSION_20_1_0_1) {
                spec.strings.push_back(records[0].name);
                // The shader name is the only string in the table, so its index is 0.
                block.U32(0);
            } else {
                block.Text(records[0].name);
            }
            block.U32(records[0].extra);
        }
    } else {
        block.U32(static_cast<uint32_t>(records.size()));
        for (const MaterialRecord& record : records) {
            // The index is the table size before the push below, so it points at the name about to
            // be added: 0 for the first record, 1 for the second.
            block.U32(static_cast<uint32_t>(spec.strings.size())).U32(record.extra);
            spec.strings.push_back(record.name);
        }
        block.U32(active);
        if (version >= NifPackVersion(20, 2, 0, 7)) {
            block.U8(flag);
        }
    }
    spec.AddBlock(0, block);
    spec.tops = {0};
    return test::BuildNif(spec);
}

NiPointer<TestGeometry> LoadGeometry(const std::vector<uint8_t>& bytes)
{
    test::RegisterMaterialTestClasses();
    NifStream stream;
    if (!stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        // Records the failure without leaving the function; callers still have to assert that the
        // result is not null.
        ADD_FAILURE() << stream.GetLastErrorText();
        return nullptr;
    }
    // The result takes its reference before the local stream is destroyed, so the geometry
    // outlives it.
    return NiTypeCastTo<TestGeometry>(stream.GetTopObjectAt(0));
}

std::vector<std::string> MaterialNames(const NiGeometry& geometry)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < geometry.GetMaterialCount(); ++i) {
        NiMaterial* material = geometry.GetMaterialEntry(i).GetMaterial();
        // An entry may have no material, so a marker text takes the place of its name.
        names.emplace_back(material ? material->GetName().CStr() : "(null)");
    }
    return names;
}

} // namespace

TEST(NiGeometry, AnOldGeometryWithoutAShaderGetsTheRenderersDefaultMaterial)
{
    // The renderer has to exist before the load, as the default material is fetched from it while
    // loading.
    NiPointer<TestRenderer> renderer = new TestRenderer();
    renderer->UseRendererDefaultMaterial();
    for (uint32_t version : {NIF_VERSION_10_1_0_0, NifPackVersion(20, 0, 0, 5), NifPackVersion(20, 2, 0, 4)}) {
        SCOPED_TRACE(version);
        NiPointer<TestGeometry> geometry = LoadGeometry(GeometryFile(version, {}));
        ASSERT_NE(geometry, nullptr);
        ASSERT_EQ(geometry->GetMaterialCount(), 1u) << "exactly one entry";
        EXPECT_EQ(geometry->GetActiveMaterialIndex(), 0u);
        EXPECT_EQ(geometry->GetActiveMaterial(), renderer->GetDefaultMaterial());
        EXPECT_EQ(geometry->GetMaterialEntry(0).GetExtra(), Entry::DEFAULT_EXTRA);
        EXPECT_TRUE(geometry->GetDefaultMaterialNeedsUpdateFlag());
    }
}

TEST(NiGeometry, MaterialsLoadFromEveryLayoutVersion)
{
    test::ScopedCountingMaterialFactory factory;
    // Both stay alive for the whole test, so loading finds them by name. "Water" has no living
    // material and has to come from the factory.
    NiPointer<CountingMaterial> stone = new CountingMaterial("Stone");
    NiPointer<CountingMaterial> wood = new CountingMaterial("Wood");
    struct Case {
        const char* name;
        uint32_t version;
        std::vector<MaterialRecord> records;
        uint32_t active;
        uint8_t flag;
        std::vector<std::string> names;
        uint32_t firstExtra;
        uint32_t activeAfter;
        bool flagAfter;
    };
    const uint32_t none = NiGeometry::NO_ACTIVE_MATERIAL;
    const Case cases[] = {
        {"old shader by text", NifPackVersion(20, 0, 0, 5), {{"Water", 7}}, 0, 1, {"Water"}, 7, 0, true},
        {"old shader by index", NifPackVersion(20, 1, 0, 3), {{"Stone", 6}}, 0, 1, {"Stone"}, 6, 0, true},
        {"20.2.0.5 has no flag byte", NIF_VERSION_20_2_0_5, {{"Stone", 1}, {"Wood", 2}}, 1, 0, {"Stone", "Wood"}, 1,
         1, true},
        {"20.2.0.6 has no flag byte", NifPackVersion(20, 2, 0, 6), {{"Stone", 1}, {"Wood", 2}}, 0, 0,
         {"Stone", "Wood"}, 1, 0, true},
        {"20.2.0.7 reads the flag", NifPackVersion(20, 2, 0, 7), {{"Wood", 2}}, 0, 0, {"Wood"}, 2, 0, false},
        {"unknown names attach nothing", NIF_VERSION_CURRENT, {{"Nowhere", 1}, {"Wood", 2}}, 0, 1, {"Wood"}, 2, 0,
         true},
        {"no records: none active", NIF_VERSION_CURRENT, {}, 5, 0, {}, 0, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request list is static and would otherwise carry entries over from the case before.
        test::ScopedCountingMaterialFactory::s_kRequests.clear();
        NiPointer<TestGeometry> geometry = LoadGeometry(GeometryFile(c.version, c.records, c.active, c.flag));
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(MaterialNames(*geometry), c.names);
        EXPECT_EQ(geometry->GetActiveMaterialIndex(), c.activeAfter);
        EXPECT_EQ(geometry->GetDefaultMaterialNeedsUpdateFlag(), c.flagAfter);
        if (!c.names.empty()) {
            EXPECT_EQ(geometry->GetMaterialEntry(0).GetExtra(), c.firstExtra);
        }
    }
    // The geometry was local to the loop and is destroyed by now, and its material went with it.
    EXPECT_EQ(NiMaterial::FindMaterial("Water"), nullptr) << "the loaded geometry held the only reference";

    // Only "Wood" is attached, so index 1 is past a list of one, even though it would have been
    // valid among the two records.
    NiPointer<TestGeometry> pastTheEnd =
        LoadGeometry(GeometryFile(NIF_VERSION_CURRENT, {{"Nowhere", 1}, {"Wood", 2}}, 1));
    ASSERT_NE(pastTheEnd, nullptr);
    EXPECT_EQ(pastTheEnd->GetActiveMaterial(), nullptr) << "an active index past the list means none";
    EXPECT_EQ(pastTheEnd->GetActiveShader(), nullptr);
    EXPECT_EQ(wood->m_uiShaderRequests, 0u);
}

TEST(NiGeometry, WithARendererAGeometryLeftWithoutMaterialsGetsTheDefault)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    renderer->UseRendererDefaultMaterial();
    // The file stores flag 0 and one name that nothing resolves, so both the material and the true
    // flag checked below come from the default.
    NiPointer<TestGeometry> empty = LoadGeometry(GeometryFile(NIF_VERSION_CURRENT, {{"Nowhere", 1}}, 0, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(MaterialNames(*empty), std::vector<std::string>{"NiStandardMaterial"});
    EXPECT_EQ(empty->GetActiveMaterialIndex(), 0u);
    EXPECT_TRUE(empty->GetDefaultMaterialNeedsUpdateFlag()) << "the default material sets the flag";

    // Drops the only reference to the renderer, so the next load runs without one.
    renderer = nullptr;
    NiPointer<TestGeometry> bare = LoadGeometry(GeometryFile(NIF_VERSION_CURRENT, {}, 0, 0));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetMaterialCount(), 0u) << "no renderer, no default material";
    EXPECT_FALSE(bare->GetDefaultMaterialNeedsUpdateFlag());
}

TEST(NiGeometry, AMaterialCountTheBlockCannotHoldFailsTheLoad)
{
    NifFileSpec spec;
    spec.types = {"TestGeometry"};
    NifBytes block = spec.NewBlock();
    AVObjectPart(block, spec.version);
    // The count is 268435456 records of 8 bytes each, 2 GiB in all, while only 8 bytes follow it.
    // The load must reject the count and not trust it for an allocation.
    block.U32(NifStream::NULL_LINK).U32(NifStream::NULL_LINK).U32(0x10000000).U32(0).U32(1);
    spec.AddBlock(0, block);
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    test::RegisterMaterialTestClasses();
    NifStream stream;
    EXPECT_FALSE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
    EXPECT_EQ(stream.GetTopObjectCount(), 0u);
}

TEST(NiGeometry, SavingWritesTheNewestLayoutAndLoadsBackTheSame)
{
    test::RegisterMaterialTestClasses();
    test::RegisterGeometryTestClasses();
    NiPointer<CountingMaterial> stone = new CountingMaterial("Stone");
    NiPointer<CountingMaterial> wood = new CountingMaterial("Wood");
    NiPointer<TestGeometry> geometry = new TestGeometry(MakeData({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}));
    geometry->AddMaterial(stone, 1);
    // AttachMaterial does not select, so stone stays active and index 0 is what gets saved.
    geometry->AttachMaterial(wood, 2);
    // Set to false because a file without the flag byte loads as true; a flag that was not written
    // would therefore show.
    geometry->SetDefaultMaterialNeedsUpdateFlag(false);

    // Goes through a full save and load, so the copy gets data of its own, unlike a clone. Stone
    // and wood are alive and are found again by name.
    NiPointer<NiObject> copy = geometry->StreamCopy();
    auto* loaded = NiTypeCastTo<TestGeometry>(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(MaterialNames(*loaded), (std::vector<std::string>{"Stone", "Wood"}));
    EXPECT_EQ(loaded->GetMaterialEntry(1).GetExtra(), 2u);
    EXPECT_EQ(loaded->GetActiveMaterialIndex(), 0u);
    EXPECT_FALSE(loaded->GetDefaultMaterialNeedsUpdateFlag());
    ASSERT_NE(loaded->GetModelData(), nullptr);
    EXPECT_NE(loaded->GetModelData(), geometry->GetModelData());
    EXPECT_TRUE(loaded->IsEqualTo(geometry));
    // Changes one value on a pair just found equal, so the failed comparison can have no other
    // cause.
    loaded->SetDefaultMaterialNeedsUpdateFlag(true);
    EXPECT_FALSE(loaded->IsEqualTo(geometry)) << "the default-material flag is compared";
}

// --- cloning ---

TEST(NiGeometry, ACloneSharesItsDataAndAttachesTheSameMaterials)
{
    NiPointer<TestGeometryData> data = MakeData({{1, 2, 3}, {4, 5, 6}});
    NiPointer<TestGeometry> geometry = new TestGeometry(data);
    NiPointer<CountingMaterial> stone = new CountingMaterial("Stone");
    NiPointer<CountingMaterial> wood = new CountingMaterial("Wood");
    geometry->AddMaterial(stone, 1);
    geometry->AddMaterial(wood, 2);
    geometry->SetDefaultMaterialNeedsUpdateFlag(false);
    // Makes sure the source has a cached shader; without it, the empty cache of the clone below
    // would prove nothing.
    ASSERT_NE(geometry->GetActiveShader(), nullptr);

    NiPointer<NiObject> clone = geometry->Clone();
    auto* copy = NiTypeCastTo<TestGeometry>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetModelData(), data.Get()) << "the very same data object";
    // Written through the clone and read through the original, which shows that one array serves
    // both.
    copy->GetModelData()->GetVertices()[0] = NiPoint3(9, 9, 9);
    EXPECT_EQ(geometry->GetModelData()->GetVertices()[0], NiPoint3(9, 9, 9));

    EXPECT_EQ(MaterialNames(*copy), (std::vector<std::string>{"Stone", "Wood"}));
    EXPECT_EQ(copy->GetActiveMaterial(), wood.Get());
    EXPECT_EQ(copy->GetMaterialEntry(1).GetExtra(), 2u);
    EXPECT_EQ(copy->GetMaterialEntry(1).GetCachedShader(), nullptr) << "shaders are not copied";
    EXPECT_EQ(copy->GetMaterialEntry(1).GetStatus(), Entry::STATUS_RECHECK);
    EXPECT_FALSE(copy->GetDefaultMaterialNeedsUpdateFlag());
}

TEST(NiGeometry, ACloneOfASkinnedGeometryGetsACopyOfTheSkin)
{
    NiPointer<TestGeometry> geometry = new TestGeometry(MakeData({{0, 0, 0}}));
    NiPointer<NiSkinInstance> skin = new NiSkinInstance();
    geometry->SetSkinInstance(skin);
    NiPointer<NiObject> clone = geometry->Clone();
    auto* copy = NiTypeCastTo<TestGeometry>(clone);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetSkinInstance(), nullptr);
    // Data are shared by cloning, but the skin instance of the clone must be a different object.
    EXPECT_NE(copy->GetSkinInstance(), skin.Get());
}

// --- transforms, bounds and consistency ---

TEST(NiGeometry, ApplyTransformBakesTheTransformIntoTheActiveVertices)
{
    NiMat3 scaleX;
    scaleX.MakeDiagonal(2, 1, 1);
    const NiPoint3 shift(1, 0, 0);
    NiPointer<TestGeometryData> data = MakeData({{1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}});
    // Clears the marks left from building the data, so those checked below come from the transform
    // alone.
    data->ClearChangeMarks();
    NiPointer<TestGeometry> geometry = new TestGeometry(data);
    // Each point becomes M p + T: (1, 0, 0) doubles to x = 2 and moves to 3, while (0, 1, 0) only
    // moves to (1, 1, 0).
    geometry->ApplyTransform(scaleX, shift, false);
    EXPECT_EQ(data->GetVertices()[0], NiPoint3(3, 0, 0));
    EXPECT_EQ(data->GetVertices()[1], NiPoint3(1, 1, 0));
    // The inverse transpose of diag(2, 1, 1) is diag(0.5, 1, 1), which halves x and leaves y
    // alone.
    EXPECT_EQ(data->GetNormals()[0], NiPoint3(0.5f, 0, 0)) << "normals through the inverse transpose, not renormalised";
    EXPECT_EQ(data->GetNormals()[1], NiPoint3(0.5f, 1, 0));
    // Midway between (3, 0, 0) and (1, 1, 0). The radius is the distance to either point, the root
    // of 1 + 0.25.
    EXPECT_EQ(data->GetBound().GetCenter(), NiPoint3(2, 0.5f, 0));
    EXPECT_NEAR(data->GetBound().GetRadius(), 1.118034f, 1e-5f);
    EXPECT_EQ(data->GetChangeMarks(), NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK);

    // On the left: given in the parent's space, with this object's rotation, translation and scale.
    // World point w = R 2 p + t = (2, 0, 5); M w + T = (4, 4, 5); back in model space: (-2, 2, 0).
    NiPointer<TestGeometryData> leftData = MakeData({{0, 1, 0}});
    NiPointer<TestGeometry> left = new TestGeometry(leftData);
    NiMat3 quarter;
    // With this matrix the scaled point (0, 2, 0) turns to (2, 0, 0), so the rotation takes +y to
    // +x.
    quarter.MakeZRotation(1.5707964f);
    left->SetRotate(quarter);
    left->SetTranslate(NiPoint3(0, 0, 5));
    left->SetScale(2);
    // The way back undoes the object's transform in reverse: (4, 4, 5) minus the translation is
    // (4, 4, 0), turned back it is (-4, 4, 0), and divided by the scale of 2 it is (-2, 2, 0).
    left->ApplyTransform(scaleX, NiPoint3(0, 4, 0), true);
    // Compared with a tolerance because the quarter turn is a rounded float and its cosine is not
    // exactly zero.
    EXPECT_NEAR(leftData->GetVertices()[0].x, -2.0f, 1e-5f);
    EXPECT_NEAR(leftData->GetVertices()[0].y, 2.0f, 1e-5f);
    EXPECT_NEAR(leftData->GetVertices()[0].z, 0.0f, 1e-5f);

    // A singular matrix carries normals by its adjugate.
    NiPointer<TestGeometryData> flat = MakeData({{1, 1, 1}}, {{0, 0, 1}});
    NiPointer<TestGeometry> flattened = new TestGeometry(flat);
    NiMat3 dropZ;
    // The determinant is 0, so there is no inverse to use. The adjugate of diag(2, 3, 0) is
    // diag(0, 0, 6), which takes (0, 0, 1) to (0, 0, 6).
    dropZ.MakeDiagonal(2, 3, 0);
    flattened->ApplyTransform(dropZ, NiPoint3(), false);
    EXPECT_EQ(flat->GetVertices()[0], NiPoint3(2, 3, 0));
    EXPECT_EQ(flat->GetNormals()[0], NiPoint3(0, 0, 6));
}

TEST(NiGeometry, ApplyTransformWithoutPositionsKeepsTheBound)
{
    NiPointer<TestGeometryData> data = new TestGeometryData();
    NiBound bound;
    // Set by hand because there are no positions to compute it from; recomputing it during the
    // transform would lose these values.
    bound.SetCenterAndRadius(NiPoint3(1, 2, 3), 4);
    data->SetBound(bound);
    NiPointer<TestGeometry> geometry = new TestGeometry(data);
    geometry->ApplyTransform(NiMat3::IDENTITY, NiPoint3(5, 5, 5), false);
    EXPECT_EQ(data->GetBound().GetCenter(), NiPoint3(1, 2, 3));
    EXPECT_EQ(data->GetBound().GetRadius(), 4.0f);
    // A geometry without data must get through the call as well, and must not be given a data
    // object by it.
    NiPointer<TestGeometry> noData = new TestGeometry();
    noData->ApplyTransform(NiMat3::IDENTITY, NiPoint3(5, 5, 5), false);
    EXPECT_EQ(noData->GetModelData(), nullptr);
}

TEST(NiGeometry, UpdateCarriesTheDataBoundIntoWorldSpace)
{
    NiPointer<TestGeometryData> data = MakeData({{-1, 0, 0}, {1, 0, 0}});
    NiPointer<TestGeometry> geometry = new TestGeometry(data);
    geometry->SetTranslate(NiPoint3(0, 10, 0));
    geometry->SetScale(3);
    // The data bound has its centre at the origin and radius 1. The scale turns the radius into 3
    // and the translation moves the centre to y = 10.
    geometry->Update(0.0f);
    EXPECT_EQ(geometry->GetWorldBound().GetCenter(), NiPoint3(0, 10, 0));
    EXPECT_EQ(geometry->GetWorldBound().GetRadius(), 3.0f);
}

TEST(NiGeometry, ConsistencyFollowsControllersSkinAndHardwareSkinning)
{
    struct Case {
        const char* name;
        bool vertexController;
        bool skinned;
        bool partitioned;
        bool renderer;
        uint32_t rendererFlags;
        bool toolMode;
        uint16_t consistency;
    };
    const uint16_t kStatic = NiGeometryData::STATIC;
    const uint16_t kVolatile = NiGeometryData::VOLATILE;
    // A vertex controller always gives VOLATILE, and so does a skin without a partition. With a
    // partition the result is STATIC, except when a renderer without hardware skinning is present
    // and tool mode is off.
    const Case cases[] = {
        {"plain", false, false, false, false, 0, false, kStatic},
        {"vertex controller", true, false, false, false, 0, false, kVolatile},
        {"skin without partition", false, true, false, false, 0, false, kVolatile},
        {"skin without partition, tool", false, true, false, false, 0, true, kVolatile},
        {"partition, no renderer", false, true, true, false, 0, false, kStatic},
        {"partition, software renderer", false, true, true, true, 0, false, kVolatile},
        {"partition, software renderer, tool", false, true, true, true, 0, true, kStatic},
        {"partition, hardware skinning", false, true, true, true, NiRenderer::CAPS_HARDWARESKINNING, false, kStatic},
        {"partition, controller", true, true, true, true, NiRenderer::CAPS_HARDWARESKINNING, false, kVolatile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created and destroyed within each pass, so a case without a renderer really runs without
        // one.
        NiPointer<TestRenderer> renderer = c.renderer ? new TestRenderer() : nullptr;
        if (renderer) {
            renderer->m_uiFlags = c.rendererFlags;
        }
        NiPointer<TestGeometryData> data = MakeData({{0, 0, 0}});
        data->ClearChangeMarks();
        // Leaves exactly one known mark, so that a consistency write which spills into the marks
        // would be noticed.
        data->MarkAsChanged(NiGeometryData::COLOR_MASK);
        NiPointer<TestGeometry> geometry = new TestGeometry(data);
        if (c.vertexController) {
            NiPointer<test::TestController> controller = new test::TestController();
            // Set before the controller is attached, so the geometry sees a vertex-changing
            // controller from the start.
            controller->m_bChangesVertices = true;
            geometry->PrependController(controller);
        }
        if (c.skinned) {
            NiPointer<NiSkinInstance> skin = new NiSkinInstance();
            if (c.partitioned) {
                skin->SetSkinPartition(new NiSkinPartition());
            }
            geometry->SetSkinInstance(skin);
        }
        geometry->CalculateConsistency(c.toolMode);
        EXPECT_EQ(data->GetConsistency(), c.consistency);
        EXPECT_EQ(data->GetChangeMarks(), NiGeometryData::COLOR_MASK) << "the change marks are kept";
    }
}

TEST(NiGeometry, AVertexChangingControllerMakesTheDataVolatileWhenItJoins)
{
    // The core library's installer sets it; this program does not run that installer, and other tests
    // replace the hook with their own.
    NiTimeController::SetMarkVerticesVolatileFunction(&NiGeometry::MarkVerticesVolatile);
    NiPointer<TestGeometryData> data = MakeData({{0, 0, 0}});
    // Starts from STATIC so that a change to VOLATILE can be seen.
    data->SetConsistency(NiGeometryData::STATIC);
    NiPointer<TestGeometry> geometry = new TestGeometry(data);
    NiPointer<test::TestController> still = new test::TestController();
    // This controller does not report vertex changes, so joining the geometry must leave the
    // consistency alone.
    still->SetTarget(geometry);
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::STATIC);
    NiPointer<test::TestController> morph = new test::TestController();
    // Has to come before SetTarget: the hook runs while the controller joins, and a flag set later
    // would be missed.
    morph->m_bChangesVertices = true;
    morph->SetTarget(geometry);
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST(NiGeometry, ASkinnedGeometryIsNeverRigid)
{
    NiPointer<TestGeometry> geometry = new TestGeometry();
    bool selective = false;
    // Passed by reference and filled in by the call. It starts as false so that the true below is
    // known to come from the geometry.
    bool rigid = false;
    geometry->SetSelectiveUpdateFlags(selective, false, rigid);
    EXPECT_TRUE(rigid);
    geometry->SetSkinInstance(new NiSkinInstance());
    // Nothing but the skin has changed since the first call, so it alone turns rigid off and
    // selective update on.
    geometry->SetSelectiveUpdateFlags(selective, false, rigid);
    EXPECT_TRUE(selective);
    EXPECT_FALSE(rigid);
    EXPECT_TRUE(geometry->GetSelectiveUpdate());
    EXPECT_TRUE(geometry->GetSelectiveUpdateTransforms());
}

// --- culling, purging, drawing ---

namespace {

// The constructor argument picks the path a visible geometry takes: false leaves it to the base
// class, which fills the visible set, and true sends it to AppendVirtual, which only records it
// here.
class AppendingCuller : public test::TestCullingProcess {
public:
    explicit AppendingCuller(bool own) { m_bUseVirtualAppend = own; }
    void AppendVirtual(NiGeometry& geometry) override { m_kOwn.push_back(&geometry); }
    // Plain pointers that hold no references, so the geometries must outlive the culler's use of
    // them.
    std::vector<NiGeometry*> m_kOwn;
};

// Counts the calls made just before drawing, so a test can tell that the geometry ran its
// controllers exactly once.
class PreDrawController : public test::TestController {
public:
    void OnPreDraw() override { ++m_uiPreDraws; }
    uint32_t m_uiPreDraws = 0;
};

} // namespace

TEST(NiGeometry, AVisibleGeometryGoesToTheCullersArrayOrItsOwnAppend)
{
    NiPointer<TestGeometry> geometry = new TestGeometry();
    // Starts with no room and grows by 4. The first append makes space for four entries, and the
    // second fits without growing.
    NiVisibleArray visible(0, 4);
    AppendingCuller plain(false);
    plain.SetVisibleSet(&visible);
    geometry->OnVisible(plain);
    // The same geometry is added twice on purpose: the set does not filter duplicates, so its size
    // becomes 2.
    geometry->OnVisible(plain);
    ASSERT_EQ(visible.GetSize(), 2u);
    EXPECT_EQ(visible.GetAt(1), geometry.Get());
    EXPECT_EQ(visible.GetAllocatedSize(), 4u) << "grows by the array's step";
    EXPECT_TRUE(plain.m_kOwn.empty());

    AppendingCuller own(true);
    // The culler gets the same visible set, so an unchanged size of 2 shows that its own append
    // replaces the normal one.
    own.SetVisibleSet(&visible);
    geometry->OnVisible(own);
    EXPECT_EQ(own.m_kOwn, std::vector<NiGeometry*>{geometry.Get()});
    EXPECT_EQ(visible.GetSize(), 2u);
}

TEST(NiGeometry, PurgeRendererDataDropsShadersDataAndSkin)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiPointer<TestGeometryData> data = MakeData({{0, 0, 0}});
    NiPointer<TestGeometry> geometry = new TestGeometry(data);
    NiPointer<CountingMaterial> material = new CountingMaterial("Stone");
    geometry->AddMaterial(material);
    // Fills the shader cache first, as otherwise there would be nothing for the purge to drop.
    ASSERT_NE(geometry->GetActiveShader(), nullptr);
    NiPointer<NiSkinInstance> skin = new NiSkinInstance();
    NiPointer<NiSkinPartition> partition = new NiSkinPartition();
    skin->SetSkinPartition(partition);
    geometry->SetSkinInstance(skin);

    geometry->PurgeRendererData(renderer);
    EXPECT_EQ(geometry->GetMaterialEntry(0).GetCachedShader(), nullptr);
    // The order counts: the data first, then the skin instance, then its partition.
    const std::vector<const void*> expected = {data.Get(), skin.Get(), partition.Get()};
    std::vector<const void*> purged;
    for (const void* object : renderer->m_kPurged) {
        // The renderer may have recorded other objects too, so only these three are kept, in the
        // order they were purged.
        if (object == data.Get() || object == skin.Get() || object == partition.Get()) {
            purged.push_back(object);
        }
    }
    EXPECT_EQ(purged, expected);
    geometry->SetSkinInstance(nullptr);
}

TEST(NiGeometry, RenderImmediateHandsItsStatesToTheRendererAndRunsPreDraw)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiPointer<TestGeometry> geometry = new TestGeometry();
    NiPointer<PreDrawController> controller = new PreDrawController();
    // Setting the target attaches the controller to the geometry, which is how the draw call
    // reaches it.
    controller->SetTarget(geometry);
    NiPropertyStatePtr state = new NiPropertyState();
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState();
    geometry->UpdatePropertiesDownward(state);
    geometry->UpdateEffectsDownward(effects);

    geometry->Render(renderer);
    EXPECT_EQ(renderer->GetCurrentPropertyState(), state.Get()) << "no properties of its own: the state itself";
    EXPECT_EQ(renderer->GetCurrentEffectState(), effects.Get());
    EXPECT_EQ(controller->m_uiPreDraws, 1u);
    // The three references are the local pointer, the geometry and the renderer's current state.
    EXPECT_EQ(geometry->GetPropertyState()->GetRefCount(), 3u) << "the caller's reference comes on top";
    // Makes the renderer give up its references to both states.
    renderer->SetCurrentStates(nullptr, nullptr);
}

TEST(NiGeometry, SetGeometryDataIgnoresNullAndTellsTheCollisionObject)
{
    NiPointer<TestGeometryData> first = MakeData({{0, 0, 0}});
    NiPointer<TestGeometry> geometry = new TestGeometry(first);
    // Null is ignored, so a geometry that has data cannot lose it through this call.
    geometry->SetGeometryData(nullptr);
    EXPECT_EQ(geometry->GetModelData(), first.Get());
    // Built with the geometry as its target, so the change of data further down is reported to it.
    auto* collision = new test::TestCollisionObject(geometry);
    // Read after the object is set up, so updates caused by attaching it do not count; the change
    // of data must add exactly one.
    const uint32_t updates = collision->m_uiWorldUpdates;
    NiPointer<TestGeometryData> second = MakeData({{1, 1, 1}});
    geometry->SetGeometryData(second);
    EXPECT_EQ(geometry->GetModelData(), second.Get());
    EXPECT_EQ(collision->m_uiWorldUpdates, updates + 1);
}
