// State groups of binary shaders: setting a state twice, and the group converted for Direct3D 9 as
// render, texture-stage and sampler states.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/shaderlib/NSBRenderStates.h"
#include "engine/shaderlib/NSBSamplerStates.h"
#include "engine/shaderlib/NSBStageStates.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace {

using Flags = NSBStateGroup;
using Triple = std::tuple<uint32_t, uint32_t, bool>;
using Quad = std::tuple<uint32_t, uint32_t, bool, bool>;

// Collects what the group passes to its callback, in the order of the calls, so that a test can
// compare order and content at once. The group's own return value goes to result when a caller
// wants it; an empty list alone would not tell an empty group from one whose entries were all
// skipped.
std::vector<Triple> RenderStatesOf(const NSBStateGroup& group, bool* result = nullptr)
{
    std::vector<Triple> applied;
    const bool ok = group.ForEachD3D9RenderState(
        [&](uint32_t state, uint32_t value, bool save) { applied.emplace_back(state, value, save); });
    if (result) {
        *result = ok;
    }
    return applied;
}

} // namespace

TEST(NSBStateGroup, SettingAStateTwiceKeepsItsPlaceTakesTheNewValueAndWarnsOnce)
{
    test::ShaderReportRecorder reports;
    NSBStateGroup group;
    // The arguments are state, value, save and use-map-value. The two flags differ in both calls
    // for state 6, which shows where each comes from.
    group.SetState(6, 1, false, true);
    group.SetState(7, 2, true, false);
    group.SetState(6, 4, true, false);

    ASSERT_EQ(group.GetStateCount(), 2u);
    // The group holds the place of the walk: GetFirstState restarts it and GetNextState moves it
    // on until null.
    NSBStateGroup::Entry* first = group.GetFirstState();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), 6u) << "the entry keeps its first position";
    EXPECT_EQ(first->GetValue(), 4u);
    EXPECT_TRUE(first->IsSaved()) << "the save flag comes from the second call";
    EXPECT_TRUE(first->UsesMapValue()) << "the use-map-value flag stays as it was";
    EXPECT_EQ(group.GetNextState()->GetState(), 7u);
    EXPECT_EQ(group.GetNextState(), nullptr);

    // Three calls give one report, since state 7 was new and state 6 was new the first time. State
    // and values are printed with eight hexadecimal digits.
    ASSERT_EQ(reports.GetReports().size(), 1u);
    EXPECT_EQ(reports.GetReports()[0].text,
              "* WARNING: NSBStateGroup::SetState\n"
              "    Overwriting State 0x00000006\n"
              "    Original Value = 0x00000001\n"
              "    New Value      = 0x00000004\n");
    EXPECT_EQ(reports.GetReports()[0].code, 1u);
    EXPECT_EQ(reports.GetReports()[0].extraCode, 1u);
}

TEST(NSBStateGroup, SettingAgainClearsTheIgnoreFlagAndTheSaveFlagFollowsTheCall)
{
    test::ShaderReportRecorder reports;
    NSBStateGroup group;
    group.SetState(13, 1, true, false);
    NSBStateGroup::Entry* entry = group.FindState(13);
    ASSERT_NE(entry, nullptr);
    // Sets the flags as a whole, so that both are on before the state is set again.
    entry->SetFlags(Flags::FLAG_SAVE | Flags::FLAG_IGNORE);

    // Turns save off and asks for the map value. Only the first takes effect on an existing entry,
    // so the flags end at 0. The pointer taken before stays usable because the entry is changed in
    // place.
    group.SetState(13, 0, false, true);
    EXPECT_EQ(entry->GetFlags(), 0u) << "ignore cleared, save from the call, use-map-value not taken from the call";
    EXPECT_EQ(group.FindState(14), nullptr);
}

TEST(NSBStateGroup, RenderStatesConvertInOrderAndSkipWhatDirect3D9Lacks)
{
    test::ShaderReportRecorder reports;
    NSBStateGroup group;
    // Starts true, so the false for the empty group must come from the call.
    bool result = true;
    EXPECT_TRUE(RenderStatesOf(group, &result).empty());
    EXPECT_FALSE(result) << "an empty group fails";

    group.SetState(NSBRenderStates::LookupState("SRCBLENDALPHA"), 1, true, false);
    group.SetState(NSBRenderStates::LookupState("VIEWPORTENABLE"), 1, false, false);   // 103: none
    group.SetState(NSBRenderStates::LookupState("BLENDOPALPHA"), 4, false, false);
    group.SetState(NSBRenderStates::LookupState("DESTBLEND"), 16, false, false);       // no value
    group.SetState(NSBRenderStates::LookupState("WRAP0"), 3, false, false);
    group.SetState(NSBRenderStates::LookupState("ZENABLE"), 1, false, false);
    group.FindState(0)->SetFlags(Flags::FLAG_IGNORE);
    group.SetState(NSBRenderStates::LookupState("VERTEXBLEND"), 4, false, false);

    // Seven states were set and three drop out: one without a Direct3D state, one without a value
    // and one ignored. The other four keep the order in which they were set. Their values are
    // translated: 4 becomes D3DBLENDOP_MAX, which is 5, and 3 becomes D3DWRAPCOORD_2, which is 4.
    const std::vector<Triple> expected = {
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE, true},
        {D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX, false},
        {D3DRS_WRAP0, D3DWRAPCOORD_2, false},
        {D3DRS_VERTEXBLEND, D3DVBF_TWEENING, false},
    };
    EXPECT_EQ(RenderStatesOf(group, &result), expected);
    EXPECT_TRUE(result);
    EXPECT_TRUE(reports.GetReports().empty()) << "skipped entries are not reported";
}

TEST(NSBStateGroup, StageStatesConvertArgumentsCoordinateIndicesAndTransformFlags)
{
    NSBStateGroup group;
    group.SetState(2, NSBStageStates::SELECTOR_TEXTURE | NSBStageStates::ARG_COMPLEMENT, false, false);
    // Holds two parts, the way coordinates are generated and a coordinate index of 1. Both must
    // survive, which gives 0x10001 below.
    group.SetState(15, NSBStageStates::TCI_CAMERASPACENORMAL | 1, true, false);
    group.SetState(16, 0x103, false, false);
    group.SetState(4, 30, false, false);  // no such operation
    // One past the last stage state, 16, so it has no Direct3D state.
    group.SetState(16 + 1, 0, false, false);
    group.SetState(0, 3, false, false);
    group.FindState(0)->SetFlags(Flags::FLAG_IGNORE);

    std::vector<Triple> applied;
    // True although three of the six entries are skipped.
    EXPECT_TRUE(group.ForEachD3D9StageState(
        [&](uint32_t state, uint32_t value, bool save) { applied.emplace_back(state, value, save); }));
    const std::vector<Triple> expected = {
        {D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, false},
        {D3DTSS_TEXCOORDINDEX, 0x10001, true},
        {D3DTSS_TEXTURETRANSFORMFLAGS, 0x103, false},
    };
    EXPECT_EQ(applied, expected);
    // An empty group fails here as it does for render states, and the callback has nothing to
    // receive.
    EXPECT_FALSE(NSBStateGroup().ForEachD3D9StageState([](uint32_t, uint32_t, bool) {}));
}

TEST(NSBStateGroup, SamplerStatesKeepTheEngineIndexAndPassMapValuesUnconverted)
{
    NSBStateGroup group;
    group.SetState(NSBSamplerStates::ADDRESS_V, 2, true, false);
    group.SetState(NSBSamplerStates::MIN_FILTER, 5, false, false);
    // 1234 would not convert as a filter. The flag takes the entry past the conversion, and the
    // callback gets 0x7FFFFFFF in place of the stored number.
    group.SetState(NSBSamplerStates::MAG_FILTER, 1234, false, true);  // use map value: any stored value
    group.SetState(NSBSamplerStates::MIP_FILTER, 9, false, false);    // not convertible
    group.SetState(NSBSamplerStates::ADDRESS_W, 0, false, false);
    group.FindState(NSBSamplerStates::ADDRESS_W)->SetFlags(Flags::FLAG_IGNORE);

    std::vector<Quad> applied;
    EXPECT_TRUE(group.ForEachD3D9SamplerState([&](uint32_t state, uint32_t value, bool save, bool useMap) {
        applied.emplace_back(state, value, save, useMap);
    }));
    // The state number stays the engine's while the value becomes Direct3D's: address value 2
    // turns into D3DTADDRESS_CLAMP, which is 3, and filter 5 into D3DTEXF_GAUSSIANQUAD, which is
    // 7. A caller has to map the state itself before it sets a sampler.
    const std::vector<Quad> expected = {
        {NSBSamplerStates::ADDRESS_V, D3DTADDRESS_CLAMP, true, false},
        {NSBSamplerStates::MIN_FILTER, D3DTEXF_GAUSSIANQUAD, false, false},
        {NSBSamplerStates::MAG_FILTER, 0x7FFFFFFF, false, true},
    };
    EXPECT_EQ(applied, expected);
    EXPECT_FALSE(NSBStateGroup().ForEachD3D9SamplerState([](uint32_t, uint32_t, bool, bool) {}));
}

TEST(NSBStateGroup, RemoveAllEmptiesTheGroupAndEntriesKeepTheirAttributeName)
{
    NSBStateGroup group;
    // The group takes over the entry, so the test does not delete it and must not touch it after
    // RemoveAll.
    auto* entry = new NSBStateGroup::Entry;
    entry->SetState(9);
    entry->SetValue(3);
    entry->SetAttribute("DepthTest");
    group.AddEntry(entry);
    // The very entry that was added comes back, not a copy, so changes through either pointer are
    // seen by the group.
    ASSERT_EQ(group.FindState(9), entry);
    EXPECT_STREQ(entry->GetAttribute(), "DepthTest");
    group.RemoveAll();
    EXPECT_EQ(group.GetStateCount(), 0u);
    // The walk has to start cleanly on an emptied group and give null at once.
    EXPECT_EQ(group.GetFirstState(), nullptr);
}
