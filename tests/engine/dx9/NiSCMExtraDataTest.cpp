// The per-geometry attribute cache: when a shader attaches it, its row sizes, and that values read
// through it are the object's current extra data on every pass.
#include "ConstantCapture.h"
#include "DrawTestSupport.h"

#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <gtest/gtest.h>

using Info = NiShaderAttributeInfo;
using Map = NiD3DShaderConstantMap;

namespace {

// The entry kind moved to its place in the key; the tests OR an attribute type into the same word,
// so one number tells both that the entry is an attribute and which type it has.
constexpr uint32_t kAttribute = Map::KIND_ATTRIBUTE << Map::KIND_SHIFT;

// Each call makes a new shape, so extra data or a cache left by one test cannot reach another.
NiPointer<NiTriShape> MakeTriangle()
{
    auto* vertices = test::EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    return new NiTriShape(
        new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, test::EngineArray<uint16_t>({0, 1, 2})));
}

NiPointer<NiColorExtraData> Color(float r, float g, float b, float a)
{
    NiPointer<NiColorExtraData> color = new NiColorExtraData;
    color->SetValue(r, g, b, a);
    return color;
}

} // namespace

// The pass does have a pixel constant map, but its single entry is a plain constant that carries
// its own value. Attaching must succeed and still leave the shape without a cache, since nothing
// in the map has to be looked up on the object.
TEST(NiSCMExtraData, AttachedOnlyForAttributeEntries)
{
    NiPointer<test::VertexColorShader> shader = new test::VertexColorShader(2);
    NiPointer<NiTriShape> shape = MakeTriangle();
    NiPointer<Map> constants = new Map(nullptr, 1);
    const float value[4] = {1, 2, 3, 4};
    ASSERT_EQ(constants->InsertConstantEntry("C", 0, 0, 0, 1, nullptr, 16, 4, value, true), 0u);
    shader->GetPass(0)->SetPixelConstantMap(constants);
    EXPECT_TRUE(shader->AttachToGeometry(shape));
    EXPECT_EQ(NiSCMExtraData::FindIn(shape), nullptr) << "no attribute entry";
}

// One attribute sits in the map shared by the passes and the others in per-pass maps, so the cache
// needs rows of different length. The passes are then drawn before and after the extra data is
// exchanged, which catches a cache that keeps what it found first.
TEST(NiSCMExtraData, ValuesThroughTheCacheAreTheObjectsOwn)
{
    NiPointer<test::VertexColorShader> shader = new test::VertexColorShader(2);
    // 9 differs from every value given to the extra data below (0.5, 3, 0.75, 4 and 6), so a
    // fallback to the default cannot pass for a value that was found.
    const float defaults[4] = {9, 9, 9, 9};
    // Shader level (vertex): "Gloss"; pass 0 (pixel): "Tint"; pass 1 (pixel): "Tint", "Shine".
    NiPointer<Map> shared = new Map(nullptr, 0);
    ASSERT_EQ(shared->InsertAttributeEntry("Gloss", kAttribute | Info::ATTRIB_TYPE_FLOAT, 0, 7, 1, nullptr, 4, 4,
                                           defaults, true),
              0u);
    NiPointer<Map> first = new Map(nullptr, 1);
    ASSERT_EQ(first->InsertAttributeEntry("Tint", kAttribute | Info::ATTRIB_TYPE_COLOR, 0, 0, 1, nullptr, 16, 4,
                                          defaults, true),
              0u);
    NiPointer<Map> second = new Map(nullptr, 1);
    ASSERT_EQ(second->InsertAttributeEntry("Tint", kAttribute | Info::ATTRIB_TYPE_COLOR, 0, 1, 1, nullptr, 16, 4,
                                           defaults, true),
              0u);
    ASSERT_EQ(second->InsertAttributeEntry("Shine", kAttribute | Info::ATTRIB_TYPE_FLOAT, 0, 2, 1, nullptr, 4, 4,
                                           defaults, true),
              0u);
    shader->SetVertexConstantMap(shared);
    shader->GetPass(0)->SetPixelConstantMap(first);
    shader->GetPass(1)->SetPixelConstantMap(second);

    NiPointer<NiTriShape> shape = MakeTriangle();
    // "Shine" is left out on purpose: pass 1 must first fall back to the default, and later find
    // the object once it is added.
    ASSERT_TRUE(shape->AddExtraData("Tint", Color(0.5f, 0.25f, 1.0f, 1.0f)));
    ASSERT_TRUE(shape->AddExtraData("Gloss", new NiFloatExtraData(3.0f)));
    ASSERT_TRUE(shader->AttachToGeometry(shape));
    NiSCMExtraData* cache = NiSCMExtraData::FindIn(shape);
    ASSERT_NE(cache, nullptr);
    // Pass 0 holds Gloss and Tint, which gives 2; pass 1 holds Gloss, Tint and Shine, which gives
    // 3. The shader was made with two passes, so index 2 has no row and must give 0.
    EXPECT_EQ(cache->GetSlotCount(0), 2u) << "the shader-level entry once per pass";
    EXPECT_EQ(cache->GetSlotCount(1), 3u);
    EXPECT_EQ(cache->GetSlotCount(2), 0u);
    EXPECT_FALSE(cache->IsCopiedWithOwner());

    // The draws of both passes, in the shader's order; each value against a direct lookup.
    auto drawPasses = [&](float tint, float gloss, bool shineFound) {
        const NiTransform world;
        const NiBound bound;
        for (uint32_t pass = 0; pass < 2; ++pass) {
            // The cursors are rewound once for the whole draw and not between passes, so pass 0
            // has to be drawn before pass 1.
            if (pass == 0) {
                cache->ResetCursors();
            }
            // New capturing programs for every pass: a value found in them was set in this pass
            // and is not left over from the one before.
            test::CapturingProgram pixel;
            test::CapturingProgram vertex;
            Map* own = pass == 0 ? static_cast<Map*>(first) : static_cast<Map*>(second);
            own->SetShaderConstants(&pixel, shape, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound, pass,
                                    false);
            shared->SetShaderConstants(&vertex, shape, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound, pass,
                                       true);
            // This lookup by name goes past the cache. Comparing with it shows that both give the
            // same object's value, and comparing with the literal shows that the object is the
            // expected one.
            auto* direct = NiTypeCastTo<NiColorExtraData>(shape->FindExtraDataByName("Tint"));
            ASSERT_NE(direct, nullptr);
            ASSERT_NE(pixel.Find("Tint"), nullptr);
            EXPECT_EQ(pixel.Find("Tint")->values[0], direct->GetRed()) << "pass " << pass;
            EXPECT_EQ(pixel.Find("Tint")->values[0], tint) << "pass " << pass;
            ASSERT_NE(vertex.Find("Gloss"), nullptr);
            EXPECT_EQ(vertex.Find("Gloss")->values[0], gloss) << "pass " << pass;
            if (pass == 1) {
                ASSERT_NE(pixel.Find("Shine"), nullptr);
                EXPECT_EQ(pixel.Find("Shine")->values[0], shineFound ? 6.0f : 9.0f) << "default without extra data";
            }
        }
    };
    // The first round fills the slots, and also meets a name that is not on the object.
    drawPasses(0.5f, 3.0f, false);
    drawPasses(0.5f, 3.0f, false);  // again, now through the filled slots

    // Replaced extra data: the cache must not hand out the old objects.
    ASSERT_TRUE(shape->RemoveExtraDataByName("Tint"));
    ASSERT_TRUE(shape->RemoveExtraDataByName("Gloss"));
    // Gloss goes back before Tint, the reverse of the first time, so a slot that relied on the
    // order of adding would show a wrong value.
    ASSERT_TRUE(shape->AddExtraData("Gloss", new NiFloatExtraData(4.0f)));
    ASSERT_TRUE(shape->AddExtraData("Tint", Color(0.75f, 0.25f, 1.0f, 1.0f)));
    ASSERT_TRUE(shape->AddExtraData("Shine", new NiFloatExtraData(6.0f)));
    // The slots filled earlier must give way to the new objects, and the earlier miss of Shine
    // must not be remembered: its value goes from 9 to 6.
    drawPasses(0.75f, 4.0f, true);
    drawPasses(0.75f, 4.0f, true);

    // Attaching again replaces the cache.
    ASSERT_TRUE(shader->AttachToGeometry(shape));
    // The cache is looked up again because the raw pointer from the first attachment may no longer
    // be valid once the cache has been replaced.
    ASSERT_NE(NiSCMExtraData::FindIn(shape), nullptr);
    EXPECT_EQ(NiSCMExtraData::FindIn(shape)->GetSlotCount(1), 3u);
    // FindIn hands back a single object, so counting over all extra data is what shows that no old
    // cache was left beside the new one.
    uint32_t caches = 0;
    for (uint32_t i = 0; i < shape->GetExtraDataCount(); ++i) {
        caches += NiIsKindOfClass<NiSCMExtraData>(shape->GetExtraDataAt(i)) ? 1 : 0;
    }
    EXPECT_EQ(caches, 1u);
}
