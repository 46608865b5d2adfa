/*
 * Tests the shader effect manager against a fake world whose node holders log draw calls instead
 * of drawing. The fixture sets up a registry with the colour constants, a loaded and visible
 * object, and the manager as the global one. Each test adds effects, advances them through Update,
 * and then checks the effect's state, the object's Render result, or the log. The log belongs to
 * the world and the holders only refer to it, so the object has to go before the world does.
 */
#include "ObjectTestSupport.h"

#include "client/object/CsC_NodeHolder.h"
#include "client/object/SEffectMgr.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace object_test;

namespace {

// What the holder saw while drawing: the colour constants at each draw.
struct DrawLog
{
    std::vector<NiPoint3> kAddColor;
    std::vector<std::string> kCalls;
    std::vector<int32_t> kShaderValues;  // of entry 0 at each ApplyShaders
};

NiPoint3 ReadPoint3(const char* szName)
{
    uint32_t uSize = 0;
    const void* pData = nullptr;
    // A missing or too short constant gives -99 in each component, so it can't pass for the zero
    // that the tests expect after a draw.
    if (!NiShaderRegistry::GetGlobalConstant(NiSharedString(szName), uSize, pData) || uSize < 12)
        return NiPoint3(-99.0f, -99.0f, -99.0f);
    const auto* pf = static_cast<const float*>(pData);
    return NiPoint3(pf[0], pf[1], pf[2]);
}

// Only the shader value is kept, since that is what the tests read back; the other setters do
// nothing.
class Entry : public CsC_GeomEntry
{
public:
    int32_t GetKind() const override { return 0; }
    uint32_t GetFlags() const override { return 0; }
    void SetFlags(uint32_t) override {}
    int32_t GetShaderValue() const override { return nValue; }
    void SetShaderValue(int32_t nNew) override { nValue = nNew; }
    void SetAlpha(float) override {}
    void ResetShaderEffect() override {}
    void* GetBlurRecord() const override { return nullptr; }
    int32_t nValue = 0;
};

class DrawingHolder : public CsC_NodeHolder
{
public:
    explicit DrawingHolder(DrawLog& kLog) : m_kLog(kLog) {}
    void Clear() override {}
    void Render() override
    {
        m_kLog.kCalls.emplace_back("Render");
        // The constant is read during the draw itself, because by the time the object's Render
        // returns it is zero again.
        m_kLog.kAddColor.push_back(ReadPoint3("g_fAddColor"));
    }
    void SetNode(NiNode*, uint32_t, bool) override {}
    void ApplyShaders() override
    {
        m_kLog.kCalls.emplace_back("ApplyShaders");
        m_kLog.kShaderValues.push_back(m_akEntries[0].nValue);
    }
    void ApplyOptionFlags(NiNode*, uint32_t, float) override {}
    void Recollect(uint32_t) override {}
    void RecordEntryFlags() override {}
    void SetNamedShaders(const char* szSkinned, const char* szOther) override
    {
        m_kLog.kCalls.push_back(std::string("Named ") + szSkinned + " " + szOther);
    }
    void RenderMasked(uint32_t dwMask) override { m_kLog.kCalls.push_back("Masked " + std::to_string(dwMask)); }
    NiNode* GetRoot() const override { return nullptr; }
    int32_t GetEntryCount() const override { return 2; }
    CsC_GeomEntry* GetEntry(int32_t n) const override
    {
        // The const_cast hands out a writable entry from a const getter; an index outside 0 and 1
        // gives null.
        return n >= 0 && n < 2 ? const_cast<Entry*>(&m_akEntries[n]) : nullptr;
    }

    Entry m_akEntries[2];

private:
    DrawLog& m_kLog;
};

// The process's shader registry for the test: global constants live in it.
class TestRegistry : public NiShaderRegistry
{
};

class EffectWorld : public FakeWorld
{
public:
    std::unique_ptr<CsC_NodeHolder> CreateNodeHolder() override { return std::make_unique<DrawingHolder>(kLog); }
    bool GetOutLine() override { return bOutline; }
    DrawLog kLog;
    bool bOutline = true;
};

class SEffectMgrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(nullptr, NiShaderRegistry::GetInstance()) << "this test owns the registry";
        m_spRegistry = new TestRegistry();
        // Four floats cover the largest constant, 16 bytes; the 12 and 4 byte ones use only the
        // front of the array.
        const float afZero[4] = {0, 0, 0, 0};
        for (const char* szName : {"g_fAddColor", "g_fAddLight"})
            NiShaderRegistry::AddGlobalConstant(NiSharedString(szName), NiShaderAttributeInfo::ATTRIB_TYPE_POINT3, 12,
                                                afZero);
        NiShaderRegistry::AddGlobalConstant(NiSharedString("BlurColor"), NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, 16,
                                            afZero);
        NiShaderRegistry::AddGlobalConstant(NiSharedString("g_OutLineWidth"), NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT,
                                            4, afZero);
        m_pObject = std::make_unique<TestObject>();
        m_pObject->Init(1, 80001, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
        // Load state and visibility are set directly, so the object can be drawn without a model
        // being loaded.
        m_pObject->m_nLoadState = CsC_AvObject::kLoadedState;
        m_pObject->m_bVisible = 1;
        g_pSEffectMgr = &m_kManager;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object is destroyed, so nothing in its
        // destruction reaches the manager through it. The registry is let go last, after its
        // constants are released.
        g_pSEffectMgr = nullptr;
        m_pObject.reset();
        for (const char* szName : {"g_fAddColor", "g_fAddLight", "BlurColor", "g_OutLineWidth"})
            NiShaderRegistry::ReleaseGlobalConstant(NiSharedString(szName));
        m_spRegistry = nullptr;
    }
    // The shader value is fixed at 7, so a test can tell an entry changed by an effect from the
    // untouched 0.
    static SEffectMgr::sDESC Desc(int32_t nTime, int32_t nAni, int32_t nColor, int32_t nKind, uint32_t dwFlags = 0)
    {
        SEffectMgr::sDESC kDesc;
        kDesc.eTimeMode = nTime;
        kDesc.eAniType = nAni;
        kDesc.eColor = nColor;
        kDesc.nShaderValue = 7;
        kDesc.eKind = nKind;
        kDesc.dwFlags = dwFlags;
        return kDesc;
    }
    // The cast holds because EffectWorld creates no other kind of holder.
    DrawingHolder& Holder() { return static_cast<DrawingHolder&>(*m_pObject->GetNodeHolder()); }

    NiPointer<NiShaderRegistry> m_spRegistry;
    EffectWorld m_kWorld;
    SEffectMgr m_kManager;
    std::unique_ptr<TestObject> m_pObject;
};

TEST_F(SEffectMgrTest, ASecondColourEffectNeedsTheReplaceFlag)
{
    TestObject* pObject = m_pObject.get();
    ASSERT_TRUE(m_kManager.AddShaderEffect(5.0f, pObject, Desc(1, SEffectMgr::ANI_STATIC, 1, 0), 1.0f));
    EXPECT_EQ(1, pObject->m_bShaderEffect);
    SEffectMgr::CShaderEffect_Base* pFirst = m_kManager.GetEffect(0, pObject);
    // Same kind 0 without the flag: the call is refused and the first effect stays in place,
    // checked by its pointer. With flag 1 below, colour 2 takes over.
    EXPECT_FALSE(m_kManager.AddShaderEffect(5.0f, pObject, Desc(1, SEffectMgr::ANI_STATIC, 2, 0), 1.0f));
    EXPECT_EQ(pFirst, m_kManager.GetEffect(0, pObject));
    EXPECT_TRUE(m_kManager.AddShaderEffect(5.0f, pObject, Desc(1, SEffectMgr::ANI_STATIC, 2, 0, 1), 1.0f));
    EXPECT_EQ((NiPoint3{-0.8f, -0.8f, 0.8f}), m_kManager.GetEffect(0, pObject)->m_vColor);
    EXPECT_TRUE(m_kManager.AddShaderEffect(5.0f, pObject, Desc(1, SEffectMgr::ANI_STATIC, 2, 1), 1.0f))
        << "an outline is another kind";
    EXPECT_FALSE(m_kManager.AddShaderEffect(5.0f, pObject, Desc(1, SEffectMgr::ANI_STATIC, 2, 3), 1.0f));

    // One call removes the effects of both kinds, clears the object's mark and puts the shader
    // value back to 0. A second call finds nothing left and returns false.
    EXPECT_TRUE(m_kManager.RemoveShaderEffect(pObject));
    EXPECT_EQ(0, pObject->m_bShaderEffect);
    EXPECT_EQ(nullptr, m_kManager.GetEffect(1, pObject));
    EXPECT_EQ(0, Holder().m_akEntries[1].nValue);
    EXPECT_FALSE(m_kManager.RemoveShaderEffect(pObject));
}

TEST_F(SEffectMgrTest, TimeModesEndEffects)
{
    // In mode 2 the 30 counts updates, not seconds. The 29 updates below add up to about 70
    // seconds (14 of 5.0 and 15 of 0.001), so an effect measured in time would have ended long
    // before.
    ASSERT_TRUE(m_kManager.AddShaderEffect(30.0f, m_pObject.get(), Desc(2, SEffectMgr::ANI_STATIC, 4, 0), 1.0f));
    for (int i = 0; i < 29; ++i)
        m_kManager.Update(i % 2 == 0 ? 0.001f : 5.0f);
    EXPECT_NE(0, m_kManager.GetEffect(0, m_pObject.get())->m_kDesc.eTimeMode) << "29 updates, whatever their length";
    // The 30th update only sets the time mode to 0; the effect can still be fetched until the
    // update after it.
    m_kManager.Update(0.001f);
    EXPECT_EQ(0, m_kManager.GetEffect(0, m_pObject.get())->m_kDesc.eTimeMode);
    m_kManager.Update(0.001f);
    EXPECT_EQ(nullptr, m_kManager.GetEffect(0, m_pObject.get())) << "removed at the next update";
    EXPECT_EQ(0, m_pObject->m_bShaderEffect);

    // The duration of 0 has no influence in mode 3: the effect outlives 100 updates of a full
    // second.
    ASSERT_TRUE(m_kManager.AddShaderEffect(0.0f, m_pObject.get(), Desc(3, SEffectMgr::ANI_STATIC, 4, 0), 1.0f));
    for (int i = 0; i < 100; ++i)
        m_kManager.Update(1.0f);
    EXPECT_NE(nullptr, m_kManager.GetEffect(0, m_pObject.get())) << "mode 3 never ends by itself";
}

TEST_F(SEffectMgrTest, BlinkHidesAndShowsByPeriod)
{
    // With a period of 0.25 and steps of 0.125, each phase covers two draws: shown at 0 and 0.125,
    // hidden at 0.25 and 0.375, shown again from 0.5. Both numbers are exact in binary, so the
    // phase edges don't drift through rounding.
    ASSERT_TRUE(m_kManager.AddShaderEffect(10.0f, m_pObject.get(), Desc(1, SEffectMgr::ANI_BLINK, 4, 0), 0.25f));
    std::vector<int32_t> kDrawn;
    for (int i = 0; i < 8; ++i) {
        kDrawn.push_back(m_pObject->Render());
        m_kManager.Update(0.125f);
    }
    EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 0, 1, 1, 0, 0}), kDrawn);
}

TEST_F(SEffectMgrTest, AColourPulseRisesAndFallsAndTheConstantsLastOnlyForTheDraw)
{
    ASSERT_TRUE(m_kManager.AddShaderEffect(10.0f, m_pObject.get(), Desc(1, SEffectMgr::ANI_PULSE, 4, 0), 1.0f));
    SEffectMgr::CShaderEffect_Base* pEffect = m_kManager.GetEffect(0, m_pObject.get());
    // Four steps of 0.25 reach 1.0, the top of the pulse, where colour 4 stands at 0.5. The four
    // steps at the end of the test bring it back to zero at 2.0.
    for (int i = 0; i < 4; ++i)
        m_kManager.Update(0.25f);
    EXPECT_NEAR(0.5f, pEffect->m_vCur.x, 1e-5f);
    EXPECT_NEAR(0.5f, pEffect->m_vCur.z, 1e-5f);

    EXPECT_EQ(1, m_pObject->Render());
    ASSERT_EQ(1u, m_kWorld.kLog.kAddColor.size());
    EXPECT_NEAR(0.5f, m_kWorld.kLog.kAddColor[0].y, 1e-5f) << "set while the object is drawn";
    EXPECT_EQ((NiPoint3{0, 0, 0}), ReadPoint3("g_fAddColor")) << "and back to zero after";
    EXPECT_EQ(7, Holder().m_akEntries[0].nValue) << "the entries take the effect's shader value";

    for (int i = 0; i < 4; ++i)
        m_kManager.Update(0.25f);
    EXPECT_NEAR(0.0f, pEffect->m_vCur.x, 1e-5f);
}

TEST_F(SEffectMgrTest, OutlinePulseSnapsAtItsHalfPeriodsAndDrawsOnlyWithTheSwitch)
{
    g_pSEffectMgr = nullptr;
    // The call has to return quietly without a manager; the null effect checked below proves that
    // nothing was added.
    m_pObject->SetHighlightOutline();  // no manager: nothing
    g_pSEffectMgr = &m_kManager;
    EXPECT_EQ(nullptr, m_kManager.GetEffect(1, m_pObject.get()));
    m_pObject->SetHighlightOutline();
    SEffectMgr::CShaderEffect_Base* pEffect = m_kManager.GetEffect(1, m_pObject.get());
    ASSERT_NE(nullptr, pEffect);
    EXPECT_EQ(1, pEffect->m_kDesc.eColor);
    m_kManager.Update(0.3f);
    // The rising half lasts 0.5, so after 0.3 the red part is 0.7 * 0.3 / 0.5 = 0.42. The next 0.3
    // makes 0.6, past the end of the half, and the colour stops at the preset instead of
    // overshooting it.
    EXPECT_NEAR(0.7f * 0.3f / 0.5f, pEffect->m_vCur.x, 1e-5f);
    m_kManager.Update(0.3f);
    EXPECT_EQ((NiPoint3{0.7f, -0.6f, -0.6f}), pEffect->m_vCur) << "the full preset at the end of the rising half";
    m_kManager.Update(0.5f);
    EXPECT_EQ((NiPoint3{0, 0, 0}), pEffect->m_vCur) << "black at the end of the falling half";

    m_kWorld.bOutline = false;
    m_kManager.RenderOutlines();
    EXPECT_TRUE(m_kWorld.kLog.kCalls.empty()) << "the switch is off";
    m_kWorld.bOutline = true;
    m_kManager.RenderOutlines();
    // The whole list is compared, so order counts: the outline shaders are named first, the masked
    // draw follows, and ApplyShaders comes after it.
    EXPECT_EQ((std::vector<std::string>{"Named Char_OutLine_Blur_Eff OutLine_Blur_Eff", "Masked 5", "ApplyShaders"}),
              m_kWorld.kLog.kCalls);
}

} // namespace
