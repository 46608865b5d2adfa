// The standard material's fallbacks: what it changes in the passes when a program of a pass cannot
// be built. Each refuses (false) unless its change applies; a function that adds a pass refuses
// when that would leave no pass free (so with ten passes at most, splitting stops at nine).
#include "engine/material/NiStandardMaterial.h"

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/render/NiGPUProgram.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <algorithm>

namespace {

using Pass = NiFragmentMaterial::PassRecord;
using P = NiStandardPixelProgramDescriptor;
using V = NiStandardVertexProgramDescriptor;
using Self = NiStandardMaterial;
using BitField = NiMaterialDescriptor::BitField;

// These are the values compared with and stored in m_uiObjectType, so an offset written by
// AddOffsets in one split is found again by FirstObjectIndex in the next.
constexpr uint32_t POINT = NiDynamicEffect::POINT_LIGHT;
constexpr uint32_t DIRECTIONAL = NiDynamicEffect::DIR_LIGHT;
constexpr uint32_t SPOT = NiDynamicEffect::SPOT_LIGHT;

// The flags are tested as a bit mask, so a pass can count as failed in its pixel and its vertex
// program at once.
bool PixelFailed(uint32_t flags)
{
    return (flags & NiFragmentMaterial::FAIL_PIXEL_PROGRAM) != 0;
}

bool VertexFailed(uint32_t flags)
{
    return (flags & NiFragmentMaterial::FAIL_VERTEX_PROGRAM) != 0;
}

uint32_t Get(const NiMaterialDescriptor& descriptor, BitField field)
{
    return descriptor.GetField(field);
}

// Has to hold before MakeRoom is called, because MakeRoom writes passes[passCount] without a check
// of its own. The test adds to passCount instead of subtracting from maxPasses, so a maxPasses of
// 0 gives false and does not wrap around.
bool HasRoom(uint32_t maxPasses, uint32_t passCount)
{
    return passCount + 1 < maxPasses;
}

// Moves the passes after the failed one up by one and makes the pass after it a copy of it.
// Returns the new pass.
Pass& MakeRoom(Pass* passes, uint32_t failedPass, uint32_t& passCount)
{
    // Runs from the back so that no pass is overwritten before it has been moved. With failedPass
    // 1 and passCount 4, pass 3 goes to slot 4 and pass 2 to slot 3, which leaves slot 2 for the
    // copy. When the failed pass is the last one the loop does nothing.
    for (uint32_t i = passCount; i > failedPass + 1; --i) {
        passes[i] = passes[i - 1];
    }
    // The copy takes over all settings of the failed pass, so the caller must then divide the work
    // between the two, or it would be drawn twice. The failed pass keeps its slot, and references
    // to it stay valid.
    passes[failedPass + 1] = passes[failedPass];
    ++passCount;
    return passes[failedPass + 1];
}

// Makes a pass add its colour to what the passes before it have drawn, which is what lets the work
// of one pass be shared out over two.
void SetAdditive(Pass& pass)
{
    pass.m_bAlphaOverride = true;
    pass.m_bAlphaBlend = true;
    pass.m_bUsePreviousSrcBlend = true;
    // The destination factor must be the ONE set below and not an inherited one, or the colour
    // already drawn would be scaled or replaced instead of added to.
    pass.m_bUsePreviousDestBlend = false;
    pass.m_uiSrcBlend = NiAlphaProperty::ALPHA_ONE;
    pass.m_uiDestBlend = NiAlphaProperty::ALPHA_ONE;
}

// Where the objects of a type start in the failed pass: the largest first index of that type among
// the failed pass and the passes of its group before it. Passes after it (made by an earlier split
// of the same group) start further on and are not looked at.
uint32_t FirstObjectIndex(const Pass* passes, uint32_t failedPass, uint32_t objectType)
{
    // Stays 0 when no pass looked at has an offset for the type, which means that its objects
    // start at the first one.
    uint32_t first = 0;
    // The decrement in the condition makes the unsigned index run from failedPass down to 0 and
    // stop there without wrapping.
    for (uint32_t i = failedPass + 1; i-- > 0;) {
        for (const NiShaderObjectOffset& offset : passes[i].m_kObjectOffsets) {
            if (offset.m_uiObjectType == objectType) {
                first = std::max(first, offset.m_uiOffset);
            }
        }
        // Tested after the pass's offsets have been read, so the first pass of the group still
        // counts while the groups before it do not.
        if (passes[i].m_bFirstPassOfGroup) {
            break;
        }
    }
    return first;
}

// Gives 3 for 5, 1 for 1 and 0 for 0. Written this way it cannot overflow, as adding 1 before
// halving could.
uint32_t HalfRoundedUp(uint32_t n)
{
    return n - n / 2;
}

// Light counts of one pass by kind, and how many of each move to the new pass.
struct LightSplit {
    // In each kind the moved count is at most the full count, so the subtractions that give the
    // number staying cannot wrap.
    uint32_t point = 0;
    uint32_t directional = 0;
    uint32_t spot = 0;
    uint32_t movedPoint = 0;
    uint32_t movedDirectional = 0;
    uint32_t movedSpot = 0;
};

// Half the lights (rounded up) move, taking half of each kind (rounded up) in the given order
// while any are left to move.
void ChooseMoves(LightSplit& split, const uint32_t* const counts[3], uint32_t* const moved[3])
{
    // Both arrays must name the kinds in the same order. Take 1 spot, 1 directional and 3 point
    // lights in that order: 3 of the 5 are to move, the spot light goes (2 left), the directional
    // light goes (1 left), and of the point lights min(2, 1) = 1 goes. Two point lights stay. The
    // halves of the kinds, each rounded up, add up to at least half the total, so the full number
    // is reached.
    uint32_t left = HalfRoundedUp(split.point + split.directional + split.spot);
    for (int i = 0; i < 3; ++i) {
        *moved[i] = std::min(HalfRoundedUp(*counts[i]), left);
        // The minimum above keeps this from going below zero. Once it reaches 0 the remaining
        // kinds move nothing.
        left -= *moved[i];
    }
}

// Tells the new pass where its lights start in the list of each kind. The lights that stay are the
// first of their kind, so the failed pass keeps its own offsets, and the new pass begins right
// after them.
void AddOffsets(Pass& newPass, const Pass* passes, uint32_t failedPass, uint32_t programType,
                const LightSplit& split)
{
    // The new pass is a copy and would otherwise keep the failed pass's offsets beside its own.
    // Clearing them does not disturb FirstObjectIndex, which looks no further than the failed
    // pass.
    newPass.m_kObjectOffsets.clear();
    const struct {
        uint32_t type;
        uint32_t moved;
        uint32_t staying;
    } kinds[] = {
        {DIRECTIONAL, split.movedDirectional, split.directional - split.movedDirectional},
        {SPOT, split.movedSpot, split.spot - split.movedSpot},
        {POINT, split.movedPoint, split.point - split.movedPoint},
    };
    for (const auto& kind : kinds) {
        // A kind with no moved lights gets no entry, since the new pass has no light of that kind
        // to look up.
        if (kind.moved == 0) {
            continue;
        }
        NiShaderObjectOffset offset;
        offset.m_uiProgramType = programType;
        offset.m_uiObjectType = kind.type;
        // If the failed pass starts at point light 2 and has 3 of them, of which 1 moves, then 2
        // stay and the new pass starts at 2 + 2 = 4. The failed pass goes on using lights 2 and 3.
        offset.m_uiOffset = FirstObjectIndex(passes, failedPass, kind.type) + kind.staying;
        newPass.m_kObjectOffsets.push_back(offset);
    }
}

// Light indices of a pass run over its point, then directional, then spot lights. Moves the
// shadow bits of the moved lights (the last of each kind) to the new pass and packs the bits of the
// lights that stay to their new indices.
void SplitShadowBits(const LightSplit& split, uint32_t bits, uint32_t& stayBits, uint32_t& movedBits)
{
    // With 3 point lights (1 moving), 1 directional light (moving) and bits 1101, point lights 0
    // and 1 stay and give stayBits 01. Point light 2 and the directional light become lights 0 and
    // 1 of the new pass and give movedBits 11.
    stayBits = 0;
    movedBits = 0;
    uint32_t from = 0;
    uint32_t stayIndex = 0;
    uint32_t movedIndex = 0;
    const uint32_t counts[3][2] = {{split.point, split.movedPoint},
                                   {split.directional, split.movedDirectional},
                                   {split.spot, split.movedSpot}};
    for (const auto& kind : counts) {
        // The old index runs on across the kinds, while i starts again at 0 in each. It is used as
        // a shift count, so a pass may have no more than 32 lights here.
        for (uint32_t i = 0; i < kind[0]; ++i, ++from) {
            const bool moving = i >= kind[0] - kind[1];
            const uint32_t bit = (bits >> from) & 1u;
            if (moving) {
                // The index advances for a clear bit too, since it counts lights and not shadows.
                movedBits |= bit << movedIndex++;
            } else {
                stayBits |= bit << stayIndex++;
            }
        }
    }
}

// Gives the pass's maps (the kinds still present) their coordinates again.
void ReassignTexCoords(Pass& pass, const Self::MapUV* before, uint32_t beforeCount)
{
    Self::MapUV now[Self::MAX_MAPS];
    const uint32_t nowCount = Self::CollectPassMaps(pass, now);
    // CollectPassMaps reads the (stale) coordinate entries; take each kind's from before.
    for (uint32_t i = 0; i < nowCount; ++i) {
        // A kind that is not in the earlier list keeps what CollectPassMaps read. The callers only
        // remove maps, so the list they took before the change covers the kinds that remain.
        for (uint32_t j = 0; j < beforeCount; ++j) {
            if (before[j].m_uiKind == now[i].m_uiKind) {
                now[i] = before[j];
                break;
            }
        }
    }
    // AssignTexCoords takes the typed descriptors, so both are copied out of the pass and back
    // again. Both have to be written back, because the vertex and the pixel program must agree on
    // which coordinate set is which.
    V vertex;
    vertex.CopyFrom(pass.m_kVertexDesc);
    P pixel;
    pixel.CopyFrom(pass.m_kPixelDesc);
    Self::AssignTexCoords(now, nowCount, vertex, pixel);
    pass.m_kVertexDesc.CopyFrom(vertex);
    pass.m_kPixelDesc.CopyFrom(pixel);
}

// Adds up both descriptors because lights are counted in the pixel descriptor when lit per pixel
// and in the vertex descriptor when lit per vertex. The callers only ask whether the sum is zero.
uint32_t LightCount(const Pass& pass)
{
    return Get(pass.m_kPixelDesc, P::POINTLIGHTCOUNT) + Get(pass.m_kPixelDesc, P::SPOTLIGHTCOUNT) +
           Get(pass.m_kPixelDesc, P::DIRLIGHTCOUNT) + Get(pass.m_kVertexDesc, V::POINTLIGHTCOUNT) +
           Get(pass.m_kVertexDesc, V::SPOTLIGHTCOUNT) + Get(pass.m_kVertexDesc, V::DIRLIGHTCOUNT);
}

// Clears the shadow bits of all lights in the pass and leaves the lights themselves. A second call
// on the same pass finds the field at 0 and refuses, so the step cannot repeat without effect.
bool DropShadows(uint32_t flags, Pass& pass)
{
    if (!PixelFailed(flags) || Get(pass.m_kPixelDesc, P::SHADOWMAPFORLIGHT) == 0) {
        return false;
    }
    pass.m_kPixelDesc.SetField(P::SHADOWMAPFORLIGHT, 0);
    return true;
}

// Removes the parallax map and the vertex outputs that no longer have a use. Unlike DropShadows it
// also answers a vertex program failure, because the map costs work in both programs.
bool DropParallax(uint32_t flags, Pass& pass)
{
    if (!(PixelFailed(flags) || VertexFailed(flags)) || Get(pass.m_kPixelDesc, P::PARALLAXMAPCOUNT) == 0) {
        return false;
    }
    // Has to be taken before the map is removed. Coordinate entries are stored by a map's position
    // among the maps present, so with parallax, base and normal maps the base map is entry 1.
    // Without parallax it is entry 0, which still holds the parallax map's coordinates.
    Self::MapUV before[Self::MAX_MAPS];
    const uint32_t beforeCount = Self::CollectPassMaps(pass, before);
    pass.m_kPixelDesc.SetField(P::PARALLAXMAPCOUNT, 0);
    pass.m_kVertexDesc.SetField(V::OUTPUTTANGENTVIEW, 0);
    const bool perVertex = Get(pass.m_kPixelDesc, P::PERVERTEXLIGHTING) != 0;
    // The world normal and its basis stay while there is a normal map or a light is lit per pixel.
    // With per-vertex lighting and no normal map they go, however many lights there are.
    if (Get(pass.m_kPixelDesc, P::NORMALMAPCOUNT) == 0 && (perVertex || LightCount(pass) == 0)) {
        pass.m_kVertexDesc.SetField(V::OUTPUTWORLDNBT, 0);
        pass.m_kPixelDesc.SetField(P::WORLDNORMAL, 0);
        pass.m_kPixelDesc.SetField(P::WORLDNBT, 0);
    }
    ReassignTexCoords(pass, before, beforeCount);
    return true;
}

// Moves about half of the per-pixel lights of the failed pass to a new additive pass right after
// it. Repeated calls can split either half again until the programs build, the lights run out or
// no pass is free. Passes lit per vertex are left to FallbackSplitVertexLights.
bool SplitPixelLights(uint32_t flags, uint32_t failedPass, Pass* passes, uint32_t maxPasses, uint32_t& passCount)
{
    Pass& failed = passes[failedPass];
    if (!PixelFailed(flags) || !HasRoom(maxPasses, passCount) || Get(failed.m_kPixelDesc, P::PERVERTEXLIGHTING)) {
        return false;
    }
    LightSplit split;
    split.point = Get(failed.m_kPixelDesc, P::POINTLIGHTCOUNT);
    split.directional = Get(failed.m_kPixelDesc, P::DIRLIGHTCOUNT);
    split.spot = Get(failed.m_kPixelDesc, P::SPOTLIGHTCOUNT);
    const uint32_t n = split.point + split.directional + split.spot;
    // A single light can still be parted from the ambient term: the light moves and the failed
    // pass keeps the ambient. Without ambient there is nothing to part, and the split would only
    // produce an equal pass again, so it refuses.
    if (n == 0 || (n == 1 && Get(failed.m_kPixelDesc, P::APPLYAMBIENT) == 0)) {
        return false;
    }
    // Spot lights go first, then directional, then point lights. The two arrays must be kept in
    // the same order, since ChooseMoves pairs them by position.
    const uint32_t* const counts[3] = {&split.spot, &split.directional, &split.point};
    uint32_t* const moved[3] = {&split.movedSpot, &split.movedDirectional, &split.movedPoint};
    ChooseMoves(split, counts, moved);

    Pass& added = MakeRoom(passes, failedPass, passCount);
    Pass& kept = passes[failedPass];
    uint32_t stayBits = 0;
    uint32_t movedBits = 0;
    // The light counts in split are the ones from before the change, and the shadow field is read
    // before it is overwritten below. Both are needed, as the old bits are laid out by the old
    // counts.
    SplitShadowBits(split, Get(kept.m_kPixelDesc, P::SHADOWMAPFORLIGHT), stayBits, movedBits);

    added.m_kPixelDesc.SetField(P::POINTLIGHTCOUNT, split.movedPoint);
    added.m_kPixelDesc.SetField(P::DIRLIGHTCOUNT, split.movedDirectional);
    added.m_kPixelDesc.SetField(P::SPOTLIGHTCOUNT, split.movedSpot);
    added.m_kPixelDesc.SetField(P::SHADOWMAPFORLIGHT, movedBits);
    // Ambient and emissive light stay with the failed pass. The passes are summed, so leaving them
    // on here would add them twice.
    added.m_kPixelDesc.SetField(P::APPLYAMBIENT, 0);
    added.m_kPixelDesc.SetField(P::APPLYEMISSIVE, 0);
    // Marks the new pass as a continuation, so that a later split of it makes FirstObjectIndex
    // walk back to the passes before it.
    added.m_bFirstPassOfGroup = false;
    SetAdditive(added);
    AddOffsets(added, passes, failedPass, NiGPUProgram::PROGRAM_PIXEL, split);

    kept.m_kPixelDesc.SetField(P::POINTLIGHTCOUNT, split.point - split.movedPoint);
    kept.m_kPixelDesc.SetField(P::DIRLIGHTCOUNT, split.directional - split.movedDirectional);
    kept.m_kPixelDesc.SetField(P::SPOTLIGHTCOUNT, split.spot - split.movedSpot);
    kept.m_kPixelDesc.SetField(P::SHADOWMAPFORLIGHT, stayBits);
    return true;
}

} // namespace

bool NiStandardMaterial::FallbackNoShadows(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass,
                                           PassRecord* passes, uint32_t, uint32_t&, uint32_t&)
{
    return DropShadows(flags, passes[failedPass]);
}

bool NiStandardMaterial::FallbackSplitPixelLights(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass,
                                                  PassRecord* passes, uint32_t maxPasses, uint32_t& passCount,
                                                  uint32_t&)
{
    return SplitPixelLights(flags, failedPass, passes, maxPasses, passCount);
}

// The per-vertex counterpart of SplitPixelLights: it works on the light counts of the vertex
// descriptor and answers only a vertex program failure. There are no shadow bits to divide here.
bool NiStandardMaterial::FallbackSplitVertexLights(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass,
                                                   PassRecord* passes, uint32_t maxPasses, uint32_t& passCount,
                                                   uint32_t&)
{
    Pass& failed = passes[failedPass];
    if (!VertexFailed(flags) || !HasRoom(maxPasses, passCount) || !Get(failed.m_kPixelDesc, P::PERVERTEXLIGHTING)) {
        return false;
    }
    LightSplit split;
    split.point = Get(failed.m_kVertexDesc, V::POINTLIGHTCOUNT);
    split.directional = Get(failed.m_kVertexDesc, V::DIRLIGHTCOUNT);
    split.spot = Get(failed.m_kVertexDesc, V::SPOTLIGHTCOUNT);
    if (split.point + split.directional + split.spot == 0) {
        return false;
    }
    // Point lights come before directional ones here, the other way round from the pixel split.
    // With one of each, 1 light is to move: here it is the point light, there the directional one.
    const uint32_t* const counts[3] = {&split.spot, &split.point, &split.directional};
    uint32_t* const moved[3] = {&split.movedSpot, &split.movedPoint, &split.movedDirectional};
    ChooseMoves(split, counts, moved);

    Pass& added = MakeRoom(passes, failedPass, passCount);
    Pass& kept = passes[failedPass];
    added.m_kVertexDesc.SetField(V::POINTLIGHTCOUNT, split.movedPoint);
    added.m_kVertexDesc.SetField(V::DIRLIGHTCOUNT, split.movedDirectional);
    added.m_kVertexDesc.SetField(V::SPOTLIGHTCOUNT, split.movedSpot);
    added.m_bFirstPassOfGroup = false;
    SetAdditive(added);
    // The offsets are filed under the vertex program, since that is the program that reads these
    // lights.
    AddOffsets(added, passes, failedPass, NiGPUProgram::PROGRAM_VERTEX, split);

    kept.m_kVertexDesc.SetField(V::POINTLIGHTCOUNT, split.point - split.movedPoint);
    kept.m_kVertexDesc.SetField(V::DIRLIGHTCOUNT, split.directional - split.movedDirectional);
    kept.m_kVertexDesc.SetField(V::SPOTLIGHTCOUNT, split.spot - split.movedSpot);
    return true;
}

// Splits by maps instead of lights. The failed pass keeps the lighting and the maps that go with
// it, and a new additive pass takes the glow and environment maps. With neither of those two there
// is nothing to split off and it refuses, even if a bump or gloss map is present.
bool NiStandardMaterial::FallbackSplitMaps(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass,
                                           PassRecord* passes, uint32_t maxPasses, uint32_t& passCount, uint32_t&)
{
    const Pass& failed = passes[failedPass];
    if (!(PixelFailed(flags) || VertexFailed(flags)) || !HasRoom(maxPasses, passCount) ||
        (Get(failed.m_kPixelDesc, P::GLOWMAPCOUNT) == 0 && Get(failed.m_kPixelDesc, P::ENVMAPTYPE) == 0)) {
        return false;
    }
    MapUV before[MAX_MAPS];
    // Taken once, before either pass is changed. Both passes start as the same pass, so the one
    // list serves to restore the coordinates of each.
    const uint32_t beforeCount = CollectPassMaps(failed, before);

    Pass& added = MakeRoom(passes, failedPass, passCount);
    Pass& kept = passes[failedPass];

    // The failed pass keeps lighting and every map but bump, glow, the environment and (without
    // specular lighting) gloss.
    const bool specular = Get(kept.m_kPixelDesc, P::SPECULAR) != 0;
    const bool perVertex = Get(kept.m_kPixelDesc, P::PERVERTEXLIGHTING) != 0;
    kept.m_kPixelDesc.SetField(P::BUMPMAPCOUNT, 0);
    kept.m_kPixelDesc.SetField(P::GLOWMAPCOUNT, 0);
    kept.m_kPixelDesc.SetField(P::ENVMAPTYPE, 0);
    if (!specular) {
        kept.m_kPixelDesc.SetField(P::GLOSSMAPCOUNT, 0);
    }
    kept.m_kVertexDesc.SetField(V::ENVMAPTYPE, 0);
    // The view vector stays in the failed pass only for specular lighting done per pixel. The
    // vertex output and the pixel input are cleared together, because the two programs have to
    // match.
    if (!(specular && !perVertex)) {
        kept.m_kVertexDesc.SetField(V::OUTPUTWORLDVIEW, 0);
        kept.m_kPixelDesc.SetField(P::WORLDVIEW, 0);
    }
    ReassignTexCoords(kept, before, beforeCount);

    // The new pass adds the rest, the base map giving only its alpha.
    for (BitField field : {P::POINTLIGHTCOUNT, P::SPOTLIGHTCOUNT, P::DIRLIGHTCOUNT, P::APPLYAMBIENT,
                           P::APPLYEMISSIVE, P::DARKMAPCOUNT, P::DETAILMAPCOUNT, P::DECALMAPCOUNT,
                           P::PROJLIGHTMAPCOUNT, P::PROJSHADOWMAPCOUNT, P::WORLDPOSITION}) {
        // These terms and maps stay with the failed pass. Since the new pass is added on top,
        // leaving them on in its pixel program would count them a second time.
        added.m_kPixelDesc.SetField(field, 0);
    }
    for (BitField field : {V::PROJLIGHTMAPCOUNT, V::PROJSHADOWMAPCOUNT, V::OUTPUTWORLDPOS}) {
        added.m_kVertexDesc.SetField(field, 0);
    }
    if (Get(added.m_kPixelDesc, P::BASEMAPCOUNT)) {
        added.m_kPixelDesc.SetField(P::BASEMAPALPHAONLY, 1);
    }
    SetAdditive(added);
    ReassignTexCoords(added, before, beforeCount);

    if (perVertex && LightCount(kept) == 0) {
        kept.m_kVertexDesc.SetField(V::OUTPUTWORLDPOS, 0);
        kept.m_kPixelDesc.SetField(P::WORLDPOSITION, 0);
    }
    return true;
}

bool NiStandardMaterial::FallbackNoParallax(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass,
                                            PassRecord* passes, uint32_t, uint32_t&, uint32_t&)
{
    return DropParallax(flags, passes[failedPass]);
}

// --- combinations: the first step once (giving up when it has nothing to drop), then the last ----

bool NiStandardMaterial::FallbackNoShadowsSplitPixelLights(const NiMaterialDescriptor&, uint32_t flags,
                                                           uint32_t failedPass, PassRecord* passes,
                                                           uint32_t maxPasses, uint32_t& passCount,
                                                           uint32_t& state)
{
    // The caller must start state at 0 and hand the same variable back on each call. It is
    // advanced before the step is tried, so the step runs once even if it refuses. From then on
    // each call splits the lights once more.
    if (state == 0) {
        state = 1;
        return DropShadows(flags, passes[failedPass]);
    }
    return SplitPixelLights(flags, failedPass, passes, maxPasses, passCount);
}

bool NiStandardMaterial::FallbackNoShadowsSplitMaps(const NiMaterialDescriptor& descriptor, uint32_t flags,
                                                    uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                                    uint32_t& passCount, uint32_t& state)
{
    if (state == 0) {
        state = 1;
        return DropShadows(flags, passes[failedPass]);
    }
    // The map split keeps no state of its own, so handing state on leaves it at 1.
    return FallbackSplitMaps(descriptor, flags, failedPass, passes, maxPasses, passCount, state);
}

bool NiStandardMaterial::FallbackNoParallaxSplitPixelLights(const NiMaterialDescriptor&, uint32_t flags,
                                                            uint32_t failedPass, PassRecord* passes,
                                                            uint32_t maxPasses, uint32_t& passCount,
                                                            uint32_t& state)
{
    if (state == 0) {
        state = 1;
        // This step also accepts a vertex program failure, whereas the light split that follows
        // needs a pixel program failure.
        return DropParallax(flags, passes[failedPass]);
    }
    return SplitPixelLights(flags, failedPass, passes, maxPasses, passCount);
}

bool NiStandardMaterial::FallbackNoShadowsNoParallaxSplitPixelLights(const NiMaterialDescriptor&, uint32_t flags,
                                                                     uint32_t failedPass, PassRecord* passes,
                                                                     uint32_t maxPasses, uint32_t& passCount,
                                                                     uint32_t& state)
{
    // Call 1 drops the shadows (state 0 to 1), call 2 drops parallax (1 to 2), and call 3 and
    // later ones split the lights. The cheaper program is thus tried before passes are added.
    if (state == 0) {
        state = 1;
        return DropShadows(flags, passes[failedPass]);
    }
    if (state == 1) {
        state = 2;
        return DropParallax(flags, passes[failedPass]);
    }
    return SplitPixelLights(flags, failedPass, passes, maxPasses, passCount);
}
