// The texture effect: defaults, world projections for each coordinate mode, the clipping plane,
// effect-state filing, the type lookup names, equality, the stream form (old and new) and the debug
// listing.
#include "GeometryTestClasses.h"
#include "support/NifFileBuilder.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestTexture;

namespace {

// Registers the test classes for the stream tests and creates the type names once for the whole
// suite. The name lookups and the sampler names depend on those names existing, so creation and
// release are paired here rather than repeated in the tests.
class TextureEffectTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::RegisterGeometryTestClasses();
        NiTextureEffect::CreateTypeNames();
    }
    static void TearDownTestSuite() { NiTextureEffect::ReleaseTypeNames(); }
};

// Compares entry by entry with a tolerance, because products with rotation matrices do not come
// out exact. The expectations are non-fatal, so one call reports all the entries that differ,
// labelled with `what` and their position.
void ExpectNear(const NiMat3& actual, const NiMat3& expected, const char* what)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual.GetEntry(r, c), expected.GetEntry(r, c), 1e-6f) << what << " [" << r << "][" << c << "]";
        }
    }
}

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " [" << i << "]";
    }
}

// Returns the debug lines that follow the NiTextureEffect header, so the expected text need not
// cover the lines that come before it. If the header is missing the whole listing is returned, and
// the failed comparison then shows what was printed.
std::vector<std::string> OwnDebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // Building a std::string from a null pointer is undefined, so a null entry gets a visible
        // marker instead.
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    // The strings have been copied into `lines` by now. Freeing the list any earlier would leave
    // the loop reading released memory.
    FreeDebugStrings(list);
    const auto header = std::find(lines.begin(), lines.end(), "--- NiTextureEffect ---");
    return header == lines.end() ? lines : std::vector<std::string>(header + 1, lines.end());
}

} // namespace

TEST_F(TextureEffectTest, NewEffectHasTheDefaults)
{
    NiPointer<NiTextureEffect> effect = new NiTextureEffect();
    EXPECT_EQ(effect->GetEffectType(), NiDynamicEffect::TEXTURE_EFFECT);
    EXPECT_FALSE(effect->IsLight());
    EXPECT_EQ(effect->GetTextureClamp(), NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(effect->GetTextureFilter(), NiTexturingProperty::FILTER_NEAREST);
    EXPECT_EQ(effect->GetTextureType(), NiDynamicEffect::PROJECTED_LIGHT);
    EXPECT_EQ(effect->GetTextureCoordGen(), NiTextureEffect::WORLD_PARALLEL);
    EXPECT_FALSE(effect->GetClippingPlaneEnable());
    EXPECT_EQ(effect->GetModelProjectionMatrix(), NiMat3::IDENTITY);
    EXPECT_EQ(effect->GetWorldProjectionMatrix(), NiMat3::IDENTITY);
    EXPECT_EQ(effect->GetModelClippingPlane(), NiPlane(NiPoint3::UNIT_X, 0.0f));
    EXPECT_EQ(effect->GetEffectTexture(), nullptr);
}

TEST_F(TextureEffectTest, EffectStatesFileTextureEffectsByType)
{
    NiPointer<NiTextureEffect> fog = new NiTextureEffect();
    fog->SetTextureType(NiDynamicEffect::FOG_MAP);
    NiPointer<NiTextureEffect> shadow = new NiTextureEffect();
    shadow->SetTextureType(NiDynamicEffect::PROJECTED_SHADOW);
    NiPointer<NiDynamicEffectState> state = new NiDynamicEffectState();
    state->AddEffect(fog);
    state->AddEffect(shadow);
    // A fog map has a single slot in the state, while projected shadows go into a list, so the two
    // are looked up in different ways.
    EXPECT_EQ(state->GetFogMap(), fog.Get());
    // Fatal, because the next line dereferences the list head.
    ASSERT_NE(state->GetProjShadowList(), nullptr);
    EXPECT_EQ(state->GetProjShadowList()->m_pkItem, shadow.Get());
}

TEST_F(TextureEffectTest, ParallelProjectionFollowsTheWorldTransform)
{
    NiPointer<NiTextureEffect> effect = new NiTextureEffect();
    const NiMat3 model(1, 2, 0, 0, 1, 3, 4, 0, 1);
    effect->SetModelProjectionMatrix(model);
    effect->SetModelProjectionTranslation({0.5f, 0.25f, 0});
    // Taken after the setters and before the update, so the check below counts the update alone:
    // one world update raises the revision by exactly one.
    const uint32_t revision = effect->GetRevisionID();
    effect->Update(0.0f);
    ExpectNear(effect->GetWorldProjectionMatrix(), model, "identity world: world = model");
    ExpectNear(effect->GetWorldProjectionTranslation(), NiPoint3(0.5f, 0.25f, 0), "identity world");
    EXPECT_EQ(effect->GetRevisionID(), revision + 1);

    effect->SetModelProjectionMatrix(NiMat3::IDENTITY);
    effect->SetModelProjectionTranslation({1, 2, 3});
    effect->SetScale(2.0f);
    effect->SetTranslate({1, 0, 0});
    effect->Update(0.0f);
    // Scaling the effect by 2 halves the projection, since a world position has to be divided by
    // the scale to get back to model units.
    ExpectNear(effect->GetWorldProjectionMatrix(), NiMat3::IDENTITY * 0.5f, "scale 2");
    // With W = 0.5 I, T = (1, 0, 0) and t = (1, 2, 3), t - W T is (1 - 0.5, 2, 3) = (0.5, 2, 3).
    ExpectNear(effect->GetWorldProjectionTranslation(), NiPoint3(0.5f, 2, 3), "t - W T");

    // A rotation: W = M R^T / s, and W maps the world position of a model point back to M p + t.
    NiMat3 rotation;
    rotation.MakeZRotation(0.7f);
    // The scale of 2, the translation (1, 0, 0) and the model translation (1, 2, 3) are still set
    // from the step above, so the round trip below covers rotation, scale and translation
    // together.
    effect->SetRotate(rotation);
    effect->SetModelProjectionMatrix(model);
    // Perspective mode must produce the same world matrix and translation as parallel mode, so the
    // same formula is checked here under the other mode.
    effect->SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
    effect->Update(0.0f);
    // None of the three coordinates is zero, so an error in any column of the matrix shows up in
    // the result.
    const NiPoint3 p(0.3f, -1.0f, 2.0f);
    const NiPoint3 world = effect->GetWorldTransform().TransformPoint(p);
    ExpectNear(effect->GetWorldProjectionMatrix() * world + effect->GetWorldProjectionTranslation(),
               model * p + NiPoint3(1, 2, 3), "round trip through the world");
}

TEST_F(TextureEffectTest, SphereAndCubeMapProjections)
{
    NiPointer<NiTextureEffect> effect = new NiTextureEffect();
    // A translation that must not appear in the result: sphere mapping uses a fixed matrix and the
    // fixed offset (0.5, 0.5, 0), whatever the model projection holds. The offset and the factors
    // of one half take normal components from -1..1 to texture coordinates in 0..1.
    effect->SetModelProjectionTranslation({7, 7, 7});
    effect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    effect->Update(0.0f);
    ExpectNear(effect->GetWorldProjectionMatrix(), NiMat3(0, 0, 0.5f, 0, -0.5f, 0, 0, 0, 0), "sphere map");
    ExpectNear(effect->GetWorldProjectionTranslation(), NiPoint3(0.5f, 0.5f, 0), "sphere map");

    NiMat3 rotation;
    rotation.MakeXRotation(0.4f);
    // The three diagonal entries differ, so multiplying the model matrix and the rotation in the
    // wrong order would change the result.
    const NiMat3 model(2, 0, 0, 0, 3, 0, 0, 0, 4);
    // Both cube map modes have to give the same projection from the same inputs.
    for (uint32_t mode : {NiTextureEffect::SPECULAR_CUBE_MAP, NiTextureEffect::DIFFUSE_CUBE_MAP}) {
        effect->SetTextureCoordGen(mode);
        effect->SetModelProjectionMatrix(model);
        effect->SetRotate(rotation);
        effect->SetScale(5.0f);  // no effect on cube maps
        effect->SetTranslate({1, 1, 1});
        effect->Update(0.0f);
        // Unlike the parallel case there is no division by the scale: M R^T stands alone although
        // the scale is 5.
        ExpectNear(effect->GetWorldProjectionMatrix(), model * rotation.Transpose(), "cube map");
        // The model translation is still (7, 7, 7) and the effect sits at (1, 1, 1), yet neither
        // may reach the world translation, because a cube map is looked up by direction.
        ExpectNear(effect->GetWorldProjectionTranslation(), NiPoint3::ZERO, "cube map");
    }
}

TEST_F(TextureEffectTest, ClippingPlaneGoesToWorldSpace)
{
    NiPointer<NiTextureEffect> effect = new NiTextureEffect();
    effect->SetModelClippingPlane(NiPlane(NiPoint3::UNIT_X, 2.0f));
    effect->SetTranslate({3, 0, 0});
    effect->Update(0.0f);
    // Moving the plane by T adds the dot product of normal and T to the constant: 2 + (1, 0, 0) .
    // (3, 0, 0) = 5.
    EXPECT_FLOAT_EQ(effect->GetWorldClippingPlane().GetConstant(), 5.0f);

    NiMat3 rotation;
    // A quarter turn about z, written in radians.
    rotation.MakeZRotation(static_cast<float>(1.5707963267948966));
    effect->SetRotate(rotation);
    effect->SetScale(2.0f);
    effect->SetTranslate({0, 0, 0});
    effect->Update(0.0f);
    ExpectNear(effect->GetWorldClippingPlane().GetNormal(), rotation * NiPoint3::UNIT_X, "rotated normal");
    // The translation is zero again, so what remains is the model constant times the scale, 2 * 2
    // = 4. The normal above is rotated but keeps its unit length.
    EXPECT_FLOAT_EQ(effect->GetWorldClippingPlane().GetConstant(), 4.0f) << "the constant scales";
}

TEST_F(TextureEffectTest, TypeNamesMatchInAnyCase)
{
    // 99 is not a valid type, so it shows whether a lookup wrote its result. The failed lookup at
    // the end must leave the variable untouched.
    uint32_t type = 99;
    EXPECT_TRUE(NiTextureEffect::GetTypeFromName(NiSharedString("fOgMaP"), type));
    EXPECT_EQ(type, 3u);
    EXPECT_TRUE(NiTextureEffect::GetTypeFromName(NiSharedString("ProjectedLight"), type));
    EXPECT_EQ(type, 0u);
    type = 99;
    EXPECT_FALSE(NiTextureEffect::GetTypeFromName(NiSharedString("DiffuseMap"), type));
    EXPECT_EQ(type, 99u);
}

TEST_F(TextureEffectTest, SamplerNamesAreTheTypeNamesHandles)
{
    // The position in this array is the effect type number, so the order matters: type 0 is the
    // projected light and type 3 the fog map.
    const char* expected[] = {"ProjectedLight", "ProjectedShadow", "EnvironmentMap", "FogMap"};
    for (uint32_t i = 0; i < 4; ++i) {
        const NiSharedString* name = GetTextureEffectSamplerName(i);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name->CStr(), expected[i]);
        EXPECT_EQ(*name, NiSharedString(expected[i])) << "the interned handle";
        uint32_t type = 99;
        // Closes the circle from number to name and back to the same number.
        EXPECT_TRUE(NiTextureEffect::GetTypeFromName(*name, type));
        EXPECT_EQ(type, i);
    }
    EXPECT_EQ(GetTextureEffectSamplerName(4), nullptr);
    // The largest unsigned value checks that the range test holds for huge indexes and not just
    // for the first one past the end.
    EXPECT_EQ(GetTextureEffectSamplerName(0xFFFFFFFF), nullptr);
}

TEST_F(TextureEffectTest, EqualityIgnoresTheTextureAndWorldData)
{
    NiPointer<NiTextureEffect> a = new NiTextureEffect();
    NiPointer<NiTextureEffect> b = new NiTextureEffect();
    a->SetEffectTexture(new TestTexture("one"));
    b->SetEffectTexture(new TestTexture("two"));
    b->SetTranslate({0, 0, 0});
    // Only `b` is updated, so the two effects differ in derived data while their stored settings
    // still match.
    b->Update(0.0f);  // different world projection and revision
    EXPECT_TRUE(a->IsEqualTo(b));

    b->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_FALSE(a->IsEqualTo(b));
    // Restores the clamp mode, so the clipping plane is the one setting that differs in the next
    // comparison.
    b->SetTextureClamp(NiTexturingProperty::WRAP_S_WRAP_T);
    b->SetModelClippingPlane(NiPlane(NiPoint3::UNIT_Y, 0.0f));
    EXPECT_FALSE(a->IsEqualTo(b));
}

TEST_F(TextureEffectTest, SaveLoadAndCloneKeepTheMembers)
{
    NiPointer<TestTexture> texture = new TestTexture("env");
    NiPointer<NiTextureEffect> effect = new NiTextureEffect();
    // The values set from here on differ from the defaults, so a member that the save, the load or
    // the clone drops shows up as a difference.
    effect->SetModelProjectionMatrix(NiMat3(1, 2, 3, 4, 5, 6, 7, 8, 9));
    effect->SetModelProjectionTranslation({1, 2, 3});
    effect->SetTextureFilter(NiTexturingProperty::FILTER_TRILERP);
    effect->SetTextureClamp(NiTexturingProperty::CLAMP_S_WRAP_T);
    effect->SetTextureType(NiDynamicEffect::ENVIRONMENT_MAP);
    effect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    effect->SetClippingPlaneEnable(true);
    effect->SetModelClippingPlane(NiPlane(NiPoint3::UNIT_Z, -1.5f));
    effect->SetEffectTexture(texture);

    NiObjectPtr copy = effect->StreamCopy();
    auto* loaded = NiTypeCastTo<NiTextureEffect>(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(effect));
    ASSERT_NE(loaded->GetEffectTexture(), nullptr);
    // IsEqualTo ignores the texture, so the texture link needs its own check. It is compared by
    // name because loading creates a new texture object.
    EXPECT_STREQ(loaded->GetEffectTexture()->GetName().CStr(), "env");

    // Fills the world data before cloning. Otherwise the clone's identity projection below would
    // prove nothing, since the original would still hold the identity too.
    effect->Update(0.0f);
    NiCloneContext context;
    NiObjectPtr cloned = effect->CloneWith(context);
    auto* clone = NiTypeCastTo<NiTextureEffect>(cloned);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqualTo(effect));
    EXPECT_EQ(clone->GetEffectTexture(), texture.Get()) << "the texture is shared";
    // The world clipping plane is copied to the clone, while the world projection is not and waits
    // for the clone's own update.
    EXPECT_EQ(clone->GetWorldClippingPlane(), effect->GetWorldClippingPlane());
    EXPECT_EQ(clone->GetWorldProjectionMatrix(), NiMat3::IDENTITY) << "left for the clone's world update";
}

TEST_F(TextureEffectTest, OldFilesCarryTwoIgnoredWords)
{
    const uint32_t version = NifPackVersion(10, 3, 0, 3);
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"NiTextureEffect", "TestTexture"};
    NifBytes block = spec.NewBlock();
    // The block is written by hand, field after field, in the order the loader reads it. A field
    // of the wrong size here would shift everything that follows.
    block.U32(0).U32(0).U32(NifStream::NULL_LINK);     // empty name, no extra data, no controller
    block.U16(0).F32(0).F32(0).F32(0);                 // flags, translation
    block.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);  // rotation, scale
    block.U32(0).U32(NifStream::NULL_LINK);            // no properties, no collision object
    block.U8(1).U32(0);                                 // switch on, no unaffected nodes
    block.F32(2).F32(0).F32(0).F32(0).F32(2).F32(0).F32(0).F32(0).F32(2);  // model projection
    block.F32(0.5f).F32(0.5f).F32(0);
    block.U32(NiTexturingProperty::FILTER_BILERP).U32(NiTexturingProperty::CLAMP_S_CLAMP_T);
    block.U32(NiDynamicEffect::FOG_MAP).U32(NiTextureEffect::WORLD_PERSPECTIVE);
    // Links are block numbers, so 1 refers to the TestTexture block added second.
    block.I32(1);                                       // the texture
    block.U8(1).F32(0).F32(1).F32(0).F32(3);            // plane on: normal (0, 1, 0), constant 3
    // Two 16-bit words close the block in this version. The loader has to read past these four
    // bytes, or it would start the next block at the wrong place.
    block.U16(0x1111).U16(0x2222);                      // ignored
    spec.AddBlock(0, block);
    NifBytes texture = spec.NewBlock();
    texture.U32(0).U32(0).U32(NifStream::NULL_LINK);
    spec.AddBlock(1, texture);
    // Block 0, the effect, is the file's single top object; the texture is reached through the
    // effect's link.
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);

    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << stream.GetLastErrorText();
    ASSERT_EQ(stream.GetTopObjectCount(), 1u) << "the ignored words were consumed";
    auto* effect = NiTypeCastTo<NiTextureEffect>(stream.GetTopObjectAt(0));
    ASSERT_NE(effect, nullptr);
    // The file stores 2 on the diagonal. Reading it back as twice the identity shows that the
    // fields ahead of it were read at their proper sizes.
    EXPECT_EQ(effect->GetModelProjectionMatrix(), NiMat3::IDENTITY * 2.0f);
    EXPECT_EQ(effect->GetTextureType(), NiDynamicEffect::FOG_MAP);
    EXPECT_EQ(effect->GetTextureCoordGen(), NiTextureEffect::WORLD_PERSPECTIVE);
    EXPECT_TRUE(effect->GetClippingPlaneEnable());
    EXPECT_EQ(effect->GetModelClippingPlane(), NiPlane(NiPoint3::UNIT_Y, 3.0f));
    EXPECT_NE(effect->GetEffectTexture(), nullptr);
}

TEST_F(TextureEffectTest, DebugListingNamesEveryMode)
{
    NiPointer<NiTextureEffect> effect = new NiTextureEffect();
    // 7 is not one of the four texture types, so the listing has to fall back to its text for
    // unknown values.
    effect->SetTextureType(7);
    effect->SetTextureCoordGen(NiTextureEffect::DIFFUSE_CUBE_MAP);
    effect->SetTextureFilter(NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
    effect->SetModelClippingPlane(NiPlane(NiPoint3::UNIT_Z, 2.5f));
    // The lines are compared as a whole, so their order and number matter too. The texture type is
    // listed twice under the same label, and the closing line gives the plane's normal and
    // constant without one.
    const std::vector<std::string> expected = {
        "m_kModelProjMat = ((1,0,0),(0,1,0),(0,0,1))",
        "m_kModelProjTrans = (0,0,0)",
        "m_eTextureMode = UNKNOWN!!!",
        "m_eFilter = FILTER_BILERP_MIPNEAREST",
        "m_eClamp = WRAP_S_WRAP_T",
        "m_eTextureMode = UNKNOWN!!!",
        "m_eCoordMode = DIFFUSE_CUBE_MAP",
        "m_bPlaneEnable = false",
        "(0,0,1), 2.5",
    };
    EXPECT_EQ(OwnDebugLines(effect), expected);
}
