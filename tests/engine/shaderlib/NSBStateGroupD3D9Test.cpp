// State groups of binary shaders applied to the Direct3D 9 renderer's own state lists: a pass's
// render-state list and a pass stage's texture-stage and sampler states.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DStageStateList.h"
#include "engine/shaderlib/NSBRenderStates.h"
#include "engine/shaderlib/NSBSamplerStates.h"
#include "engine/shaderlib/NSBStageStates.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One engine state set in a group (by its name and value name), and what the list holds afterwards.
struct RenderCase {
    // State names are those of the engine. They can differ from the Direct3D spelling, as the
    // adaptive tessellation case does.
    const char* state;
    // Null stands for a state without named values; the test then sets the plain value 1.
    const char* value;
    bool save;
    D3DRENDERSTATETYPE d3dState;
    DWORD d3dValue;
};

// Gives the engine value of a name, which depends on the state it belongs to. An unknown name is
// recorded as a failure and the value is returned all the same, so the calling test goes on.
uint32_t RenderValue(uint32_t state, const char* name)
{
    uint32_t value = 0;
    EXPECT_TRUE(NSBRenderStates::LookupValue(state, name, value)) << name;
    return value;
}

// A stage from the renderer's stage factory, held by one reference.
NiD3DPassStagePtr NewStage()
{
    // The factory hands out the stage with a reference of its own, and the smart pointer adds a
    // second. The factory's is dropped afterwards; dropping it before the smart pointer holds the
    // stage would bring the count to zero and destroy it.
    NiD3DPassStage* raw = nullptr;
    NiD3DPassStage::CreateNewStage(raw);
    NiD3DPassStagePtr stage = raw;
    raw->DecRefCount();
    return stage;
}

} // namespace

TEST(NSBStateGroupD3D9, RenderStatesLandInThePassListConvertedWithTheirSaveFlag)
{
    // The engine value is converted, not copied. "W" for WRAP0, for instance, is 3 in the engine
    // and becomes D3DWRAPCOORD_2, which is 4.
    const RenderCase cases[] = {
        {"SRCBLENDALPHA", "ONE", true, D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
        {"SRCBLEND", "ONE", false, D3DRS_SRCBLEND, D3DBLEND_ONE},
        {"BLENDOPALPHA", "MAX", false, D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX},
        {"WRAP0", "W", true, D3DRS_WRAP0, D3DWRAPCOORD_2},
        {"WRAP1", "UV", false, D3DRS_WRAP1, D3DWRAPCOORD_0 | D3DWRAPCOORD_1},
        {"VERTEXBLEND", "TWEENING", false, D3DRS_VERTEXBLEND, D3DVBF_TWEENING},
        {"VERTEXBLEND", "0WEIGHTS", false, D3DRS_VERTEXBLEND, D3DVBF_0WEIGHTS},
        {"ENABLEADAPTIVETESSELATION", nullptr, false, D3DRS_ENABLEADAPTIVETESSELLATION, TRUE},
        {"CULLMODE", "CCW", true, D3DRS_CULLMODE, D3DCULL_CCW},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + (c.value ? c.value : "1"));
        const uint32_t state = NSBRenderStates::LookupState(c.state);
        // Group and list are new for each case, so the count of 1 at the end of the loop cannot
        // include an earlier case.
        NSBStateGroup group;
        group.SetState(state, c.value ? RenderValue(state, c.value) : 1, c.save, false);
        NiD3DRenderStateList list;
        EXPECT_TRUE(group.ApplyToRenderStates(&list));
        DWORD value = 0;
        // Starts as the opposite of the expected flag, so a call that leaves it untouched is
        // noticed.
        bool saved = !c.save;
        ASSERT_TRUE(list.GetRenderState(c.d3dState, value, saved));
        EXPECT_EQ(value, c.d3dValue);
        EXPECT_EQ(saved, c.save);
        // The list keeps plain and saved states apart; a sum of 1 shows that the state went into
        // one of them and not both.
        EXPECT_EQ(list.GetPlainCount() + list.GetSavedCount(), 1u);
    }
}

TEST(NSBStateGroupD3D9, RenderStatesWithoutADirect3D9FormAreSkippedSilently)
{
    test::ShaderReportRecorder reports;
    NSBStateGroup group;
    group.SetState(NSBRenderStates::LookupState("ZWRITEENABLE"), 0, false, false);
    group.SetState(NSBRenderStates::LookupState("VIEWPORTENABLE"), 1, false, false);  // 103: none
    group.SetState(154, 0, true, false);                                               // DEPTHBIASCLAMP: none
    group.SetState(NSBRenderStates::LookupState("DESTBLEND"), 16, false, false);       // no such blend
    // This state has index 0, which is how the next line finds its entry again.
    group.SetState(NSBRenderStates::LookupState("ZENABLE"), 1, true, false);
    // SetFlags replaces all flags at once, so the save flag is given again. The ignore flag must
    // win over it.
    group.FindState(0)->SetFlags(NSBStateGroup::FLAG_IGNORE | NSBStateGroup::FLAG_SAVE);
    // Set last, after the entries to be skipped, to show that a skipped entry does not end the
    // walk.
    group.SetState(NSBRenderStates::LookupState("ALPHAREF"), 0x80, true, false);

    NiD3DRenderStateList list;
    // Four of the six entries are skipped and the result is still true. It says that there was a
    // group to apply, not that every state arrived.
    EXPECT_TRUE(group.ApplyToRenderStates(&list));
    EXPECT_EQ(list.GetPlainCount(), 1u);
    EXPECT_EQ(list.GetSavedCount(), 1u);
    DWORD value = 1;
    bool saved = true;
    ASSERT_TRUE(list.GetRenderState(D3DRS_ZWRITEENABLE, value, saved));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(saved);
    ASSERT_TRUE(list.GetRenderState(D3DRS_ALPHAREF, value, saved));
    EXPECT_EQ(value, 0x80u);
    EXPECT_TRUE(saved);
    EXPECT_FALSE(list.GetRenderState(D3DRS_ZENABLE, value, saved)) << "ignored entry";
    EXPECT_FALSE(list.GetRenderState(D3DRS_DESTBLEND, value, saved)) << "unconvertible value";
    EXPECT_TRUE(reports.GetReports().empty());
}

TEST(NSBStateGroupD3D9, AnEmptyGroupOrNoTargetFailsAndLeavesTheListAsItWas)
{
    NiD3DRenderStateList list;
    // One state put in beforehand makes a list that was cleared or added to by the failing call
    // visible.
    list.SetRenderState(D3DRS_LIGHTING, FALSE, false);
    NSBStateGroup empty;
    EXPECT_FALSE(empty.ApplyToRenderStates(&list));
    EXPECT_EQ(list.GetPlainCount(), 1u);
    EXPECT_EQ(list.GetSavedCount(), 0u);

    // This group has an entry, so the failures below can come from the null target alone.
    NSBStateGroup group;
    group.SetState(NSBRenderStates::LookupState("LIGHTING"), 1, false, false);
    EXPECT_FALSE(group.ApplyToRenderStates(nullptr));
    EXPECT_FALSE(group.ApplyToStageStates(nullptr));
    EXPECT_FALSE(group.ApplyToSamplerStates(nullptr));

    // Here the target is real and the group is empty, the other cause of failure.
    NiD3DPassStagePtr stage = NewStage();
    EXPECT_FALSE(empty.ApplyToStageStates(stage));
    EXPECT_FALSE(empty.ApplyToSamplerStates(stage));
}

TEST(NSBStateGroupD3D9, AppliedAgainAStateMovesToTheOtherSaveGroup)
{
    NSBStateGroup group;
    group.SetState(NSBRenderStates::LookupState("ALPHABLENDENABLE"), 1, false, false);
    NiD3DRenderStateList list;
    ASSERT_TRUE(group.ApplyToRenderStates(&list));
    // The group still has one entry for this state, now with value 0 and the save flag.
    group.SetState(NSBRenderStates::LookupState("ALPHABLENDENABLE"), 0, true, false);
    // The list was not cleared in between. Applying has to take the state out of the plain part as
    // well as add it to the saved part; otherwise one state would be held twice with different
    // values.
    ASSERT_TRUE(group.ApplyToRenderStates(&list));
    DWORD value = 1;
    bool saved = false;
    ASSERT_TRUE(list.GetRenderState(D3DRS_ALPHABLENDENABLE, value, saved));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(saved);
    EXPECT_EQ(list.GetPlainCount(), 0u);
    EXPECT_EQ(list.GetSavedCount(), 1u);
}

TEST(NSBStateGroupD3D9, StageStatesLandInThePassStage)
{
    struct Case {
        uint32_t state;
        uint32_t value;
        bool save;
        DWORD d3dState;
        // False marks a value that does not convert; the expected value is then not looked at.
        bool present;
        DWORD d3dValue;
    };
    // Engine operations start at 0 and Direct3D's at 1, so operation 3 becomes D3DTOP_MODULATE,
    // which is 4. Operation 26 is past the last one, although D3DTOP_LERP has that number. For the
    // transform flags 0x103 is the projected bit 0x100 with a count of 3, while a count of 5 is
    // refused.
    const Case cases[] = {
        {2, NSBStageStates::SELECTOR_TEXTURE | NSBStageStates::ARG_COMPLEMENT, true, D3DTSS_COLORARG1, true,
         D3DTA_TEXTURE | D3DTA_COMPLEMENT},
        {6, NSBStageStates::SELECTOR_DIFFUSE, false, D3DTSS_ALPHAARG1, true, D3DTA_DIFFUSE},
        {15, NSBStageStates::TCI_CAMERASPACENORMAL | 1, false, D3DTSS_TEXCOORDINDEX, true,
         D3DTSS_TCI_CAMERASPACENORMAL | 1},
        {16, 0x103, true, D3DTSS_TEXTURETRANSFORMFLAGS, true, D3DTTFF_PROJECTED | D3DTTFF_COUNT3},
        {16, 5, false, D3DTSS_TEXTURETRANSFORMFLAGS, false, 0},
        {0, 3, false, D3DTSS_COLOROP, true, D3DTOP_MODULATE},
        {0, 26, false, D3DTSS_COLOROP, false, 0},
        {1, NSBStageStates::ARG_INVALID, false, D3DTSS_COLORARG0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " value " + std::to_string(c.value));
        NSBStateGroup group;
        group.SetState(c.state, c.value, c.save, false);
        NiD3DPassStagePtr stage = NewStage();
        // True even for cases whose value does not convert, because the group is not empty.
        EXPECT_TRUE(group.ApplyToStageStates(stage));
        DWORD value = 0;
        bool saved = !c.save;
        ASSERT_EQ(stage->GetStateList()->GetStageState(c.d3dState, value, saved), c.present);
        if (c.present) {
            EXPECT_EQ(value, c.d3dValue);
            EXPECT_EQ(saved, c.save);
        }
    }
}

TEST(NSBStateGroupD3D9, StageStatesSkipIgnoredEntriesAndKeepTheRest)
{
    NSBStateGroup group;
    group.SetState(0, 3, false, false);
    group.FindState(0)->SetFlags(NSBStateGroup::FLAG_IGNORE);
    // State 4 follows the ignored entry and must still arrive. Its value 1 becomes
    // D3DTOP_SELECTARG1, which is 2.
    group.SetState(4, 1, true, false);
    NiD3DPassStagePtr stage = NewStage();
    ASSERT_TRUE(group.ApplyToStageStates(stage));
    DWORD value = 0;
    bool saved = false;
    EXPECT_FALSE(stage->GetStateList()->GetStageState(D3DTSS_COLOROP, value, saved));
    ASSERT_TRUE(stage->GetStateList()->GetStageState(D3DTSS_ALPHAOP, value, saved));
    EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
    EXPECT_TRUE(saved);
    // A stage that was given no coordinate index answers with its own stage index.
    EXPECT_EQ(stage->GetTexCoordIndex(), stage->GetStageIndex()) << "no coordinate index set";
}

TEST(NSBStateGroupD3D9, SamplerStatesLandByEngineIndexWithTheMapValueFlag)
{
    NSBStateGroup group;
    group.SetState(NSBSamplerStates::ADDRESS_W, 2, true, false);
    group.SetState(NSBSamplerStates::MIN_FILTER, 5, false, false);
    // With the last flag set the stored number is not a filter and is not converted. MAP_VALUE
    // goes into the list in its place, so 1234 must not show up there.
    group.SetState(NSBSamplerStates::MAG_FILTER, 1234, true, true);  // any stored value
    group.SetState(NSBSamplerStates::MIP_FILTER, 9, false, false);   // not convertible
    group.SetState(NSBSamplerStates::ADDRESS_U, 0, false, false);
    group.FindState(NSBSamplerStates::ADDRESS_U)->SetFlags(NSBStateGroup::FLAG_IGNORE);
    group.SetState(11, 7, false, false);  // element index: unchanged

    NiD3DPassStagePtr stage = NewStage();
    ASSERT_TRUE(group.ApplyToSamplerStates(stage));
    const NiD3DStageStateList& list = *stage->GetStateList();
    // Sampler entries are looked up by the engine's index, not by Direct3D's sampler state number,
    // which starts at 1 for the U address.
    struct Expected {
        uint32_t index;
        bool present;
        DWORD value;
        bool saved;
        bool useMap;
    };
    const Expected expected[] = {
        {NSBSamplerStates::ADDRESS_U, false, 0, false, false},
        {NSBSamplerStates::ADDRESS_W, true, D3DTADDRESS_CLAMP, true, false},
        {NSBSamplerStates::MIN_FILTER, true, D3DTEXF_GAUSSIANQUAD, false, false},
        {NSBSamplerStates::MAG_FILTER, true, NSBSamplerStates::MAP_VALUE, true, true},
        {NSBSamplerStates::MIP_FILTER, false, 0, false, false},
        {11, true, 7, false, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE("sampler state " + std::to_string(e.index));
        DWORD value = 0;
        // Both flags start as the opposite of what is expected, so each has to be written by the
        // call.
        bool saved = !e.saved;
        bool useMap = !e.useMap;
        ASSERT_EQ(list.GetSamplerState(e.index, value, saved, useMap), e.present);
        if (e.present) {
            EXPECT_EQ(value, e.value);
            EXPECT_EQ(saved, e.saved);
            EXPECT_EQ(useMap, e.useMap);
        }
    }
    // The stage keeps both kinds of state in one list object, where a sampler entry must not turn
    // up under a stage state's number.
    DWORD value = 0;
    bool saved = false;
    EXPECT_FALSE(list.GetStageState(D3DTSS_COLOROP, value, saved)) << "sampler entries are no stage states";
}
