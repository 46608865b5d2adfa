// The standard material's fallbacks on pass arrays (splitting lights, dropping shadows and the
// parallax map, moving maps into an additive pass, the room rule), and end to end through a program
// cache that cannot build pixel programs for more than a few lights.
#include "FragmentTestRenderer.h"
#include "StandardMaterialScene.h"
#include "TestProgramCache.h"

#include "engine/material/NiStandardPixelProgramDescriptor.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using M = NiStandardMaterialDescriptor;
using V = NiStandardVertexProgramDescriptor;
using P = NiStandardPixelProgramDescriptor;
using Pass = NiFragmentMaterial::PassRecord;
using Self = NiStandardMaterial;

namespace {

// Applies the fallbacks that rewrite a material's passes after a vertex or pixel program fails to
// build, then checks the rewritten descriptors field by field. Passes holds the pass array, count
// and step state that successive fallback calls change, so a test can chain steps and inspect the
// result. Offsets and SameOffsets check at which light an added pass starts. LightScene runs the
// same splits through a real shader request: its pixel cache refuses programs with too many
// lights, and the recorded constants show how the lights were divided among the passes.
constexpr uint32_t kMax = NiFragmentMaterial::DEFAULT_MAX_PASSES;
constexpr uint32_t kPixelFailed = NiFragmentMaterial::FAIL_PIXEL_PROGRAM;
constexpr uint32_t kVertexFailed = NiFragmentMaterial::FAIL_VERTEX_PROGRAM;

// The passes the standard material generates for a descriptor.
struct Passes {
    // The array is sized to kMax before generation because the fallbacks write new passes into the
    // same storage; count tells how many entries are live. The material has no fragment library
    // and no program caches, so this produces descriptors only and builds no program.
    explicit Passes(const M& descriptor)
        : material(new NiStandardMaterial(nullptr, false)), passes(kMax), descriptor(descriptor)
    {
        EXPECT_EQ(material->GeneratePassDescriptors(descriptor, passes.data(), kMax, count), 0u);
    }
    // Hands over the same array, count and state on every call, so a second Apply continues from
    // what the first one left. The result is true when the passes were changed and false when the
    // fallback has nothing to offer for this failure.
    bool Apply(NiFragmentMaterial::FallbackFunction function, uint32_t flags, uint32_t failedPass)
    {
        return function(descriptor, flags, failedPass, passes.data(), kMax, count, state);
    }
    uint32_t Pixel(uint32_t pass, M::BitField field) const { return passes[pass].m_kPixelDesc.GetField(field); }
    uint32_t Vertex(uint32_t pass, M::BitField field) const { return passes[pass].m_kVertexDesc.GetField(field); }
    uint32_t MapSet(uint32_t pass, uint32_t map) const
    {
        // The record holds a general descriptor, so it is copied into the pixel program's own type
        // to reach the per-map lookup. The cast lets the result be compared with unsigned
        // literals.
        P pixel;
        pixel.CopyFrom(passes[pass].m_kPixelDesc);
        return static_cast<uint32_t>(pixel.GetMapTexCoordSet(map));
    }

    NiStandardMaterialPtr material;
    std::vector<Pass> passes;
    M descriptor;
    uint32_t count = 0;
    // The step a combined fallback has reached. The combinations read and advance it between
    // calls, so a test that wants to start one from its first step sets it back to 0.
    uint32_t state = 0;
};

M Lit(uint32_t points, uint32_t spots, uint32_t directionals, bool perVertex)
{
    M d;
    d.SetField(M::NORMAL, 1);
    // Mode 0 is the "replace" mode, in which the generated pass carries no lights, so the light
    // counts below would have no effect with it.
    d.SetField(M::APPLYMODE, 1);
    d.SetField(M::POINTLIGHTCOUNT, points);
    d.SetField(M::SPOTLIGHTCOUNT, spots);
    d.SetField(M::DIRLIGHTCOUNT, directionals);
    d.SetField(M::PERVERTEXLIGHTING, perVertex);
    d.SetField(M::INPUTUVCOUNT, 1);
    return d;
}

std::vector<NiShaderObjectOffset> Offsets(std::initializer_list<std::array<uint32_t, 3>> triples)
{
    std::vector<NiShaderObjectOffset> offsets;
    // Each triple is program type, object type and first index. In the expectations below program
    // 0 is the vertex and 1 the pixel program, and objects 2, 3 and 4 are point, directional and
    // spot lights: {1, 2, 3} means that the pixel program's point lights start at index 3.
    for (const auto& t : triples) {
        NiShaderObjectOffset offset;
        offset.m_uiProgramType = t[0];
        offset.m_uiObjectType = t[1];
        offset.m_uiOffset = t[2];
        offsets.push_back(offset);
    }
    return offsets;
}

// Compares position by position, so the order of the entries matters as well as their contents. A
// fallback that recorded the same offsets in another order would fail the tests.
bool SameOffsets(const std::vector<NiShaderObjectOffset>& a, const std::vector<NiShaderObjectOffset>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].m_uiProgramType != b[i].m_uiProgramType || a[i].m_uiObjectType != b[i].m_uiObjectType ||
            a[i].m_uiOffset != b[i].m_uiOffset) {
            return false;
        }
    }
    return true;
}

// An additive pass adds its colour to what earlier passes drew. It keeps the source factor already
// in use but replaces the destination factor, so the earlier result is not scaled away. The zeros
// in the blend fields reach the shader as ALPHA_ONE, which the six-light test further down checks.
void ExpectAdditive(const Pass& pass)
{
    EXPECT_TRUE(pass.m_bAlphaOverride);
    EXPECT_TRUE(pass.m_bAlphaBlend);
    EXPECT_TRUE(pass.m_bUsePreviousSrcBlend);
    EXPECT_FALSE(pass.m_bUsePreviousDestBlend);
    EXPECT_EQ(pass.m_uiSrcBlend, 0u);
    EXPECT_EQ(pass.m_uiDestBlend, 0u);
    EXPECT_FALSE(pass.m_bFirstPassOfGroup);
}

// The per-pixel lights a pixel program's name (its descriptor's identifier text) asks for.
uint32_t PixelLights(const std::string& name)
{
    NiMaterialDescriptor descriptor;
    for (uint32_t word = 0; word < 4; ++word) {
        // The name is read as four words of eight hexadecimal digits with one separating
        // character, so they start at 0, 9, 18 and 27. A shorter or differently formed name makes
        // substr or stoul throw.
        descriptor.SetWord(word, static_cast<uint32_t>(std::stoul(name.substr(9 * word, 8), nullptr, 16)));
    }
    // The pixel descriptor's bit fields are used on a general descriptor. That works because a
    // field only names a place in the words, and the words were restored in their original order.
    return descriptor.GetField(P::POINTLIGHTCOUNT) + descriptor.GetField(P::SPOTLIGHTCOUNT) +
           descriptor.GetField(P::DIRLIGHTCOUNT);
}

} // namespace

TEST(NiStandardMaterialFallbacks, SplittingPixelLightsMovesHalfIntoAnAdditivePass)
{
    Passes p(Lit(6, 0, 0, false));
    ASSERT_TRUE(p.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 0));
    ASSERT_EQ(p.count, 2u);
    // Six lights divide evenly. Pass 0 keeps points 0 to 2, and pass 1 takes 3 to 5, which is why
    // its offset is 3.
    EXPECT_EQ(p.Pixel(0, P::POINTLIGHTCOUNT), 3u);
    EXPECT_EQ(p.Pixel(1, P::POINTLIGHTCOUNT), 3u);
    EXPECT_EQ(p.Pixel(0, P::APPLYAMBIENT), 1u);
    EXPECT_EQ(p.Pixel(1, P::APPLYAMBIENT), 0u) << "ambient and emissive come once";
    EXPECT_EQ(p.Pixel(1, P::APPLYEMISSIVE), 0u);
    ExpectAdditive(p.passes[1]);
    EXPECT_FALSE(p.passes[0].m_bAlphaOverride);
    EXPECT_TRUE(SameOffsets(p.passes[1].m_kObjectOffsets, Offsets({{1, 2, 3}})));

    // Again on the second pass: its lights start at 3, one stays, two move on.
    ASSERT_TRUE(p.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 1));
    // Of the three lights in pass 1, two move and one stays, so an odd count gives the larger part
    // to the new pass. Its offset is the old start plus what stayed, 3 + 1 = 4. The passes now
    // draw points 0 to 2, 3, and 4 to 5, with no gap or overlap.
    ASSERT_EQ(p.count, 3u);
    EXPECT_EQ(p.Pixel(1, P::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Pixel(2, P::POINTLIGHTCOUNT), 2u);
    EXPECT_TRUE(SameOffsets(p.passes[1].m_kObjectOffsets, Offsets({{1, 2, 3}})));
    EXPECT_TRUE(SameOffsets(p.passes[2].m_kObjectOffsets, Offsets({{1, 2, 4}})));
}

TEST(NiStandardMaterialFallbacks, SplittingMixedLightsTakesSpotThenDirectionalThenPointAndMovesShadowBits)
{
    Passes p(Lit(2, 3, 2, false));
    // Indices: points 0-1, directional 2-3, spots 4-6.
    p.passes[0].m_kPixelDesc.SetField(P::SHADOWMAPFORLIGHT, 0b1010110);
    // The mask was written straight into the pass because generation leaves it 0 when no shadow
    // manager runs. It has bits 1, 2, 4 and 6 set, numbered over the point lights first, then the
    // directional, then the spot lights.
    ASSERT_TRUE(p.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 0));
    // Seven lights split into four that move and three that stay. The larger half of the three
    // spots goes, then one of the two directionals and one of the two points, so each kind keeps
    // its first light in pass 0.
    EXPECT_EQ(p.Pixel(1, P::SPOTLIGHTCOUNT), 2u);
    EXPECT_EQ(p.Pixel(1, P::DIRLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Pixel(1, P::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Pixel(0, P::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Pixel(0, P::DIRLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Pixel(0, P::POINTLIGHTCOUNT), 1u);
    // One light of each kind stayed behind, so the moved lights of each kind start at index 1. The
    // entries come as directional, spot, point, which is not the order in which the lights were
    // taken.
    EXPECT_TRUE(SameOffsets(p.passes[1].m_kObjectOffsets, Offsets({{1, 3, 1}, {1, 4, 1}, {1, 2, 1}})));
    // Moved (the last of each kind): point 1 (set), directional 3, spots 5 and 6 (set).
    EXPECT_EQ(p.Pixel(1, P::SHADOWMAPFORLIGHT), 0b1001u);
    // Staying: point 0, directional 2 (set), spot 4 (set), now at 0, 1, 2.
    EXPECT_EQ(p.Pixel(0, P::SHADOWMAPFORLIGHT), 0b110u);
}

TEST(NiStandardMaterialFallbacks, SplittingPixelLightsRefusals)
{
    // Without ambient, moving the only light would leave an empty pass and an added pass identical
    // in cost to the one that failed. Refusing here is what ends repeated splitting.
    Passes one(Lit(1, 0, 0, false));
    one.passes[0].m_kPixelDesc.SetField(P::APPLYAMBIENT, 0);
    EXPECT_FALSE(one.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 0)) << "one light, no ambient";
    one.passes[0].m_kPixelDesc.SetField(P::APPLYAMBIENT, 1);
    // The refused call must have left the pass untouched, since the same object is used again.
    // With ambient on, the split makes progress: pass 0 keeps ambient and no lights, and the light
    // goes to pass 1.
    EXPECT_TRUE(one.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 0)) << "ambient and the light apart";
    EXPECT_EQ(one.Pixel(0, P::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(one.Pixel(1, P::POINTLIGHTCOUNT), 1u);

    Passes none(Lit(0, 0, 0, false));
    EXPECT_FALSE(none.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 0));
    Passes perVertex(Lit(4, 0, 0, true));
    // The four lights are in the vertex program here, so the pixel descriptor has none to move.
    EXPECT_FALSE(perVertex.Apply(&Self::FallbackSplitPixelLights, kPixelFailed, 0));
    Passes vertexFailed(Lit(4, 0, 0, false));
    // The lights are in the pixel program, so moving them could not help a vertex program that
    // failed.
    EXPECT_FALSE(vertexFailed.Apply(&Self::FallbackSplitPixelLights, kVertexFailed, 0));
    EXPECT_EQ(vertexFailed.count, 1u);
}

TEST(NiStandardMaterialFallbacks, NoPassIsAddedAtNineOfTen)
{
    M maps = Lit(4, 0, 0, false);
    maps.SetField(M::GLOWMAPCOUNT, 1);
    // Each row needs a pass that its function could otherwise split, so that only the pass count
    // can cause the refusal: per-pixel lights for the first, per-vertex lights for the second, and
    // a glow map for the third.
    struct Case {
        const char* name;
        NiFragmentMaterial::FallbackFunction function;
        bool perVertex;
        uint32_t flags;
    };
    const Case cases[] = {
        {"split pixel lights", &Self::FallbackSplitPixelLights, false, kPixelFailed},
        {"split vertex lights", &Self::FallbackSplitVertexLights, true, kVertexFailed},
        {"split maps", &Self::FallbackSplitMaps, false, kPixelFailed},
    };
    for (const Case& c : cases) {
        M d = maps;
        d.SetField(M::PERVERTEXLIGHTING, c.perVertex);
        Passes p(d);
        p.count = 9;
        // The extra entries are copies of the generated pass, so the failed pass named in the
        // call, the last live one, is one the function could split.
        for (uint32_t i = 1; i < 9; ++i) {
            p.passes[i] = p.passes[0];
        }
        EXPECT_FALSE(p.Apply(c.function, c.flags, 8)) << c.name;
        EXPECT_EQ(p.count, 9u) << c.name;
        p.count = 8;
        // With eight passes in use the same split succeeds and produces the ninth, so the refusal
        // above came from the count and not from the descriptor.
        EXPECT_TRUE(p.Apply(c.function, c.flags, 7)) << c.name;
        EXPECT_EQ(p.count, 9u) << c.name;
    }
}

TEST(NiStandardMaterialFallbacks, SplittingVertexLightsTakesSpotThenPointThenDirectional)
{
    Passes p(Lit(2, 3, 1, true));
    EXPECT_FALSE(p.Apply(&Self::FallbackSplitVertexLights, kPixelFailed, 0)) << "the pixel program failed";
    // The refused call before this one changed nothing, so this split still starts from three
    // spots, two points and one directional.
    ASSERT_TRUE(p.Apply(&Self::FallbackSplitVertexLights, kVertexFailed, 0));
    ASSERT_EQ(p.count, 2u);
    EXPECT_EQ(p.Vertex(1, V::SPOTLIGHTCOUNT), 2u);
    EXPECT_EQ(p.Vertex(1, V::POINTLIGHTCOUNT), 1u);
    // Three of the six lights are to move. Two spots and one point already make three, so the
    // directional light stays although it is a kind that could be split.
    EXPECT_EQ(p.Vertex(1, V::DIRLIGHTCOUNT), 0u);
    EXPECT_EQ(p.Vertex(0, V::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Vertex(0, V::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(p.Vertex(0, V::DIRLIGHTCOUNT), 1u);
    ExpectAdditive(p.passes[1]);
    // Program type 0 marks these as vertex program offsets. Directional lights have no entry
    // because none moved.
    EXPECT_TRUE(SameOffsets(p.passes[1].m_kObjectOffsets, Offsets({{0, 4, 1}, {0, 2, 1}})));

    Passes perPixel(Lit(2, 0, 0, false));
    EXPECT_FALSE(perPixel.Apply(&Self::FallbackSplitVertexLights, kVertexFailed, 0));
}

TEST(NiStandardMaterialFallbacks, DroppingShadowsWhenNoneAreCastFailsAndTheCombinationsGiveUpAtOnce)
{
    Passes p(Lit(4, 0, 0, false));
    EXPECT_FALSE(p.Apply(&Self::FallbackNoShadows, kPixelFailed, 0));
    for (auto function : {&Self::FallbackNoShadowsSplitPixelLights, &Self::FallbackNoShadowsSplitMaps,
                          &Self::FallbackNoShadowsNoParallaxSplitPixelLights}) {
        // Each combination must start from its first step, dropping shadows. As there are none, it
        // returns false at once, even though the four lights could be split; plain light splitting
        // is a fallback of its own.
        p.state = 0;
        EXPECT_FALSE(p.Apply(function, kPixelFailed, 0));
        EXPECT_EQ(p.count, 1u) << "nothing split on the first step";
    }

    p.passes[0].m_kPixelDesc.SetField(P::SHADOWMAPFORLIGHT, 0b101);
    EXPECT_FALSE(p.Apply(&Self::FallbackNoShadows, kVertexFailed, 0)) << "shadows are in the pixel program";
    p.state = 0;
    ASSERT_TRUE(p.Apply(&Self::FallbackNoShadowsSplitPixelLights, kPixelFailed, 0));
    EXPECT_EQ(p.Pixel(0, P::SHADOWMAPFORLIGHT), 0u);
    // The first call only drops the shadows and moves state to 1, so the lighter program can be
    // tried before any pass is added. The next call, for the same failed pass, goes on to split
    // the lights.
    EXPECT_EQ(p.state, 1u);
    EXPECT_TRUE(p.Apply(&Self::FallbackNoShadowsSplitPixelLights, kPixelFailed, 0)) << "then the lights split";
    EXPECT_EQ(p.count, 2u);
}

TEST(NiStandardMaterialFallbacks, ShadowsThenParallaxThenLights)
{
    M d = Lit(2, 0, 0, false);
    d.SetField(M::PARALLAXMAPCOUNT, 1);
    d.SetField(M::BASEMAPCOUNT, 1);
    d.SetTextureUsage(0, 0, true);   // parallax, transformed
    d.SetTextureUsage(1, 0, false);  // base
    Passes p(d);
    // Written into the pass directly because, with no shadow manager, generation does not copy the
    // mask from the material descriptor. Without it the first step would give up.
    p.passes[0].m_kPixelDesc.SetField(P::SHADOWMAPFORLIGHT, 1);
    const auto function = &Self::FallbackNoShadowsNoParallaxSplitPixelLights;
    ASSERT_TRUE(p.Apply(function, kPixelFailed, 0));
    EXPECT_EQ(p.Pixel(0, P::SHADOWMAPFORLIGHT), 0u);
    EXPECT_EQ(p.Pixel(0, P::PARALLAXMAPCOUNT), 1u);
    ASSERT_TRUE(p.Apply(function, kPixelFailed, 0));
    EXPECT_EQ(p.Pixel(0, P::PARALLAXMAPCOUNT), 0u);
    EXPECT_EQ(p.count, 1u);
    ASSERT_TRUE(p.Apply(function, kPixelFailed, 0));
    EXPECT_EQ(p.count, 2u);
    // Dropping shadows moved state from 0 to 1 and dropping parallax from 1 to 2. Splitting is the
    // last step, so state stays at 2 and the split can be asked for again.
    EXPECT_EQ(p.state, 2u);
}

TEST(NiStandardMaterialFallbacks, DroppingTheParallaxMapReassignsCoordinates)
{
    M d = Lit(0, 0, 0, true);
    d.SetField(M::PARALLAXMAPCOUNT, 1);
    d.SetField(M::BASEMAPCOUNT, 1);
    d.SetField(M::INPUTUVCOUNT, 2);
    d.SetTextureUsage(0, 0, true);   // parallax: set 0, transformed
    d.SetTextureUsage(1, 1, false);  // base: set 1
    Passes p(d);
    ASSERT_EQ(p.Vertex(0, V::OUTPUTUVCOUNT), 2u);
    // Outputs without a transform are numbered before transformed ones. The base map (map 1, set
    // 1) therefore reads output 0 and the parallax map (map 0, set 0) output 1, the reverse of the
    // map order.
    ASSERT_EQ(p.MapSet(0, 1), 0u) << "the base map's pass-through output comes first";
    EXPECT_FALSE(p.Apply(&Self::FallbackNoParallax, 0, 0)) << "nothing failed";

    ASSERT_TRUE(p.Apply(&Self::FallbackNoParallax, kVertexFailed, 0));
    EXPECT_EQ(p.count, 1u);
    EXPECT_EQ(p.Pixel(0, P::PARALLAXMAPCOUNT), 0u);
    // The tangent-space view was there for the parallax map alone. The world frame goes too, since
    // nothing else in this pass uses it.
    EXPECT_EQ(p.Vertex(0, V::OUTPUTTANGENTVIEW), 0u);
    EXPECT_EQ(p.Vertex(0, V::OUTPUTWORLDNBT), 0u) << "no normal map and no light";
    EXPECT_EQ(p.Pixel(0, P::WORLDNBT), 0u);
    EXPECT_EQ(p.Vertex(0, V::OUTPUTUVCOUNT), 1u);
    EXPECT_EQ(p.MapSet(0, 0), 0u) << "the base map is now map 0";
    V vertex;
    vertex.CopyFrom(p.passes[0].m_kVertexDesc);
    // The starting values differ from the expected ones, so the checks fail if GetOutputUV leaves
    // its arguments alone. Output 0 must still read input set 1: the map's number changed, not its
    // coordinates.
    uint32_t set = 99;
    bool transformed = true;
    vertex.GetOutputUV(0, set, transformed);
    EXPECT_EQ(set, 1u);
    EXPECT_FALSE(transformed);
    EXPECT_FALSE(p.Apply(&Self::FallbackNoParallax, kVertexFailed, 0)) << "nothing left to drop";

    // With a normal map the world frame stays.
    M normal = d;
    normal.SetField(M::NORMALMAPCOUNT, 1);
    Passes withNormal(normal);
    ASSERT_TRUE(withNormal.Apply(&Self::FallbackNoParallax, kPixelFailed, 0));
    EXPECT_EQ(withNormal.Vertex(0, V::OUTPUTWORLDNBT), 1u);
}

TEST(NiStandardMaterialFallbacks, AGlowMapMovesIntoASecondPassWithTheBaseMapsAlpha)
{
    M d = Lit(0, 0, 0, true);
    d.SetField(M::BASEMAPCOUNT, 1);
    d.SetField(M::GLOWMAPCOUNT, 1);
    d.SetField(M::INPUTUVCOUNT, 2);
    d.SetTextureUsage(0, 0, false);  // base on set 0
    d.SetTextureUsage(1, 1, false);  // glow on set 1
    Passes p(d);
    EXPECT_FALSE(p.Apply(&Self::FallbackSplitMaps, 0, 0));
    // Two maps on two coordinate sets become a base pass with one output and an added pass with
    // two. The base map appears in both, but the second pass takes only its alpha, so its colour
    // is not added twice.
    ASSERT_TRUE(p.Apply(&Self::FallbackSplitMaps, kPixelFailed, 0));
    ASSERT_EQ(p.count, 2u);

    EXPECT_EQ(p.Pixel(0, P::BASEMAPCOUNT), 1u);
    EXPECT_EQ(p.Pixel(0, P::GLOWMAPCOUNT), 0u);
    EXPECT_EQ(p.Pixel(0, P::BASEMAPALPHAONLY), 0u);
    EXPECT_EQ(p.Vertex(0, V::OUTPUTUVCOUNT), 1u);
    EXPECT_FALSE(p.passes[0].m_bAlphaOverride);

    EXPECT_EQ(p.Pixel(1, P::BASEMAPCOUNT), 1u);
    EXPECT_EQ(p.Pixel(1, P::BASEMAPALPHAONLY), 1u);
    EXPECT_EQ(p.Pixel(1, P::GLOWMAPCOUNT), 1u);
    // Ambient was already drawn by pass 0 and would be added a second time here.
    EXPECT_EQ(p.Pixel(1, P::APPLYAMBIENT), 0u);
    EXPECT_EQ(p.Vertex(1, V::OUTPUTUVCOUNT), 2u);
    EXPECT_EQ(p.MapSet(1, 0), 0u);
    EXPECT_EQ(p.MapSet(1, 1), 1u);
    EXPECT_TRUE(p.passes[1].m_bAlphaOverride);
    EXPECT_TRUE(p.passes[1].m_bAlphaBlend);
    EXPECT_EQ(p.passes[1].m_uiSrcBlend, 0u);
    EXPECT_EQ(p.passes[1].m_uiDestBlend, 0u);
}

TEST(NiStandardMaterialFallbacks, SplittingMapsKeepsLightsAndTheGlossMapOnlyWithSpecular)
{
    M d = Lit(2, 0, 0, false);
    d.SetField(M::SPECULAR, 0);
    d.SetField(M::BASEMAPCOUNT, 1);
    d.SetField(M::DARKMAPCOUNT, 1);
    d.SetField(M::GLOSSMAPCOUNT, 1);
    d.SetField(M::BUMPMAPCOUNT, 1);
    d.SetField(M::ENVMAPTYPE, M::ENVMAP_SPHERE);
    d.SetField(M::PROJLIGHTMAPCOUNT, 1);
    Passes p(d);
    // The failing program is the vertex program here and the pixel program below; splitting maps
    // answers either failure.
    ASSERT_TRUE(p.Apply(&Self::FallbackSplitMaps, kVertexFailed, 0));
    // Kept: lights, base, dark, projection; no bump, gloss (no specular) or environment.
    EXPECT_EQ(p.Pixel(0, P::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(p.Pixel(0, P::DARKMAPCOUNT), 1u);
    EXPECT_EQ(p.Pixel(0, P::PROJLIGHTMAPCOUNT), 1u);
    EXPECT_EQ(p.Pixel(0, P::BUMPMAPCOUNT), 0u);
    EXPECT_EQ(p.Pixel(0, P::GLOSSMAPCOUNT), 0u);
    EXPECT_EQ(p.Pixel(0, P::ENVMAPTYPE), 0u);
    EXPECT_EQ(p.Vertex(0, V::ENVMAPTYPE), 0u);
    // Without the environment map and without specular nothing in pass 0 needs the view vector, so
    // the fallback also drops this input.
    EXPECT_EQ(p.Pixel(0, P::WORLDVIEW), 0u);
    // Added: no lights, dark map or projections; bump, gloss and the environment.
    EXPECT_EQ(p.Pixel(1, P::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(p.Pixel(1, P::DARKMAPCOUNT), 0u);
    EXPECT_EQ(p.Pixel(1, P::PROJLIGHTMAPCOUNT), 0u);
    EXPECT_EQ(p.Vertex(1, V::PROJLIGHTMAPCOUNT), 0u);
    // World position served the lights and the projections, and neither moved into the added pass.
    EXPECT_EQ(p.Pixel(1, P::WORLDPOSITION), 0u);
    EXPECT_EQ(p.Pixel(1, P::BUMPMAPCOUNT), 1u);
    EXPECT_EQ(p.Pixel(1, P::GLOSSMAPCOUNT), 1u);
    EXPECT_EQ(p.Pixel(1, P::ENVMAPTYPE), M::ENVMAP_SPHERE);

    M specular = d;
    specular.SetField(M::SPECULAR, 1);
    Passes withSpecular(specular);
    ASSERT_TRUE(withSpecular.Apply(&Self::FallbackSplitMaps, kPixelFailed, 0));
    // The gloss map scales specular light, which is computed in the pass that keeps the lights, so
    // that pass must keep the map too.
    EXPECT_EQ(withSpecular.Pixel(0, P::GLOSSMAPCOUNT), 1u);
    EXPECT_EQ(withSpecular.Pixel(0, P::WORLDVIEW), 1u) << "specular per pixel keeps the view";

    M bare = Lit(2, 0, 0, false);
    Passes nothingToMove(bare);
    EXPECT_FALSE(nothingToMove.Apply(&Self::FallbackSplitMaps, kPixelFailed, 0)) << "no glow or environment";
}

namespace {

// A standard material with caches that answer every program except pixel programs for more than
// `maxLights` per-pixel lights, over a scene of per-pixel point lights.
struct LightScene {
    LightScene(uint32_t lights, uint32_t maxLights)
        : vertexCache(new test::TestProgramCache("vs_2_0")), pixelCache(new test::TestProgramCache("ps_2_0"))
    {
        // The caches answer a lookup by name with a program, so no shader source is compiled and
        // the refusal below is the only way a pixel program can fail.
        vertexCache->m_bAnswerLookups = true;
        pixelCache->m_bAnswerLookups = true;
        // The limit is captured by value because the cache keeps the function after the
        // constructor has returned.
        pixelCache->m_kFailName = [maxLights](const std::string& name) { return PixelLights(name) > maxLights; };
        NiMaterialResourcePtr position = new NiMaterialResource();
        position->SetType("float4");
        position->SetSemantic("WorldPosition");
        position->SetVariable("g_PointWorldPosition0");
        position->SetSource(NiMaterialResource::SOURCE_OBJECT);
        position->SetObjectType(NiDynamicEffect::POINT_LIGHT);
        pixelCache->m_kUniforms[""] = {position};
        scene.m_spMaterial->AttachProgramCache(vertexCache, NiGPUProgram::PROGRAM_VERTEX);
        scene.m_spMaterial->AttachProgramCache(pixelCache, NiGPUProgram::PROGRAM_PIXEL);
        scene.m_spMaterial->InstallStandardFallbacks();
        // Puts the point lights into the pixel program. Lit per vertex, they would not show in the
        // pixel program's name and the limit would never apply.
        scene.m_spMaterial->SetForcePerPixelLighting(true);
        for (uint32_t i = 0; i < lights; ++i) {
            scene.AddLight(NiDynamicEffect::POINT_LIGHT);
        }
    }
    NiShaderPtr Shader()
    {
        return scene.m_spMaterial->GetCurrentShader(scene.m_spShape, nullptr, scene.m_spProperties,
                                                   scene.m_spEffects, 0);
    }
    // The first point light of each pass, from the light uniform's constant.
    std::vector<uint32_t> FirstLights(NiShader* shader)
    {
        std::vector<uint32_t> firsts;
        for (auto& pass : static_cast<test::RecordingFragmentShader*>(shader)->m_kPasses) {
            test::RecordingConstantMap* map = pass.constantMaps[NiGPUProgram::PROGRAM_PIXEL];
            // The uniform is for the program's first point light, so its recorded index is the
            // first light the pass draws: 0 without an offset, 3 for a pass whose point lights
            // start at 3. The 99 marks a pass without a light constant and matches no expected
            // index.
            firsts.push_back(map && !map->m_kEntries.empty() ? map->m_kEntries[0].extra : 99);
        }
        return firsts;
    }

    // Declared first so that it exists before the scene and is destroyed after it; a shader can
    // only be created while a renderer is current.
    test::FragmentTestRenderer renderer;
    test::StandardScene scene;
    NiPointer<test::TestProgramCache> vertexCache;
    NiPointer<test::TestProgramCache> pixelCache;
};

} // namespace

TEST(NiStandardMaterialFallbacks, SixPixelLightsOverAThreeLightLimitBecomeTwoPasses)
{
    LightScene lights(6, 3);
    NiShaderPtr shader = lights.Shader();
    ASSERT_TRUE(shader);
    auto* recording = static_cast<test::RecordingFragmentShader*>(shader.Get());
    ASSERT_EQ(recording->m_kPasses.size(), 2u);
    EXPECT_FALSE(recording->m_kPasses[0].blendingSet);
    const auto& second = recording->m_kPasses[1];
    EXPECT_TRUE(second.blendingSet);
    EXPECT_TRUE(second.blendEnable);
    EXPECT_TRUE(second.usePreviousSource);
    EXPECT_EQ(second.sourceBlend, uint32_t{NiAlphaProperty::ALPHA_ONE});
    EXPECT_FALSE(second.usePreviousDestination);
    EXPECT_EQ(second.destinationBlend, uint32_t{NiAlphaProperty::ALPHA_ONE});
    // Six exceeds the limit of three, and one split into three and three satisfies it.
    EXPECT_EQ(lights.FirstLights(shader), (std::vector<uint32_t>{0, 3}));
}

TEST(NiStandardMaterialFallbacks, SplitsOfAnEarlierPassKeepEveryLightOnce)
{
    // One light per pass: the first pass is split again after later passes exist; each light must
    // be drawn by exactly one pass.
    LightScene lights(8, 1);
    NiShaderPtr shader = lights.Shader();
    ASSERT_TRUE(shader);
    std::vector<uint32_t> firsts = lights.FirstLights(shader);
    ASSERT_EQ(firsts.size(), 8u);
    // Sorted because only coverage matters, not the order of the passes. No pass can hold more
    // than one light under this limit, so eight distinct first lights mean that each of the eight
    // is drawn once.
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(firsts, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(NiStandardMaterialFallbacks, LightsThatFitNoPassFailTheKey)
{
    LightScene lights(8, 0);  // only a pass without lights builds
    // Splitting ends at a pass with one light and no ambient, which cannot be divided further and
    // still exceeds the limit. The whole request then fails instead of giving a shader that lacks
    // lights.
    EXPECT_FALSE(lights.Shader());
    EXPECT_EQ(lights.scene.m_spMaterial->GetFailedDescriptorCount(), 1u);
    // Abandoning the passes must also release any shader object made on the way.
    EXPECT_EQ(test::RecordingFragmentShader::ms_iLiving, 0);
}
