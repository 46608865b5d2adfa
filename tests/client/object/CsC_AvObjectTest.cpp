/*
 * Checks the basic behaviour of an object on its own: class records, heading and turning, control
 * locks and timers, attribute advantages, animation sounds, model data, position and the stat
 * block. Most tests build an object through MakeObject, change its state and call Update, then
 * read back the result or the calls that TestObject recorded. Timers follow the test clock, while
 * turning follows the time passed to Update, so a test has to advance the right one. Tests that
 * change the global country code or model table put them back at the end.
 */
#include "ObjectTestSupport.h"

#include "client/object/CsC_CardObject.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_ObjectPools.h"

#include "client/shell/cResist.h"
#include "client/table/CsTableMng.h"

#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

using namespace object_test;

namespace {

constexpr float kPi = 3.1415927f;

// An object with a stat block (move speed 400), initialised at the origin facing heading 0.
std::unique_ptr<TestObject> MakeObject(uint32_t dwLoadOption = CsC_AvObject::kLoadOptionStatBlock)
{
    auto pObject = std::make_unique<TestObject>();
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwLoadOption = dwLoadOption;
    pObject->Init(1, 80001, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    return pObject;
}

// The objects are locals of the test bodies, so they are already destroyed when TearDown empties
// the property pools. An object that lived longer would be left with a property from a destroyed
// pool.
class AvObjectTest : public testing::Test {
protected:
    void TearDown() override { CsC_DestroyPropertyPools(); } // every object's fade property
    FakeWorld m_kWorld;
    ScopedTestClock m_kClock;
};

} // namespace

// Each class record points to that of its base: card, then object with animation, then the root,
// whose base is null and ends the walk. IsKindOf follows this chain upwards only, so a card is a
// CsC_Object but a CsC_AvObject is not a card.
TEST_F(AvObjectTest, ClassRecordsWalkToTheRoot)
{
    CsC_AvObject kObject;
    CsC_CardObject kCard;
    EXPECT_EQ(kObject.GetClassID(), 2);
    EXPECT_EQ(kCard.GetClassID(), 4);
    EXPECT_EQ(kCard.GetClassRTTI()->pBase, &CsC_AvObject::ms_kRTTI);
    EXPECT_EQ(kObject.GetClassRTTI()->pBase, &CsC_Object::ms_kRTTI);
    EXPECT_EQ(CsC_Object::ms_kRTTI.pBase, nullptr);
    EXPECT_TRUE(kCard.GetClassRTTI()->IsKindOf(CsC_Object::ms_kRTTI));
    EXPECT_FALSE(kObject.GetClassRTTI()->IsKindOf(CsC_CardObject::ms_kRTTI));
}

TEST_F(AvObjectTest, SetRotationWrapsIntoMinusPiToPi)
{
    auto pObject = MakeObject();
    struct Case { float fIn, fOut; };
    // Whole turns are taken off or added: 4 - 6.2832 = -2.2832, -7 + 6.2832 = -0.7168, and 20 less
    // three turns is 1.1504. Pi itself stays pi and does not flip to -pi.
    const Case kCases[] = { { 4.0f, -2.2831855f }, { -7.0f, -0.7168147f }, { 1.0f, 1.0f },
                            { kPi, kPi },           { 20.0f, 1.1504426f } };
    for (const Case& kCase : kCases) {
        pObject->SetRotation(kCase.fIn, false);
        EXPECT_NEAR(pObject->GetRotation(), kCase.fOut, 1e-4f) << kCase.fIn;
    }
    // At this size neighbouring floats lie much further apart than a full turn, so subtracting 2
    // pi again and again would never change the value. The heading that comes out has no meaning,
    // but it must be in range and the call must return.
    pObject->SetRotation(1.0e30f, true);
    EXPECT_LE(std::fabs(pObject->GetRotation()), kPi) << "a huge angle still ends in the range";
    // The second argument true also sets the target heading, so no turn is left over for the next
    // update.
    EXPECT_EQ(pObject->GetDestRot(), pObject->GetRotation());
    pObject->SetRotation(0.5f, false);
    EXPECT_NEAR(pObject->GetDir().x, -std::sin(0.5f), 1e-6f) << "the front is -y turned by the heading";
    EXPECT_NEAR(pObject->GetDir().y, -std::cos(0.5f), 1e-6f);
}

TEST_F(AvObjectTest, TurningReachesANearTargetInOneFrameAndLimitsTheRate)
{
    auto pObject = MakeObject();
    pObject->SetRotation(0.0f, true);
    pObject->SetRotation(0.5f, false);
    pObject->SetRotation(0.0f, false);
    // Target 0.5 rad away: within 1.18 rad, reached in this frame.
    pObject->SetDestRotTowardPos(-std::sin(0.5f) * 10.0f, -std::cos(0.5f) * 10.0f, 0.0f);
    EXPECT_NEAR(pObject->GetDestRot(), 0.5f, 1e-4f);
    pObject->Update(0.1f);
    EXPECT_NEAR(pObject->GetRotation(), 0.5f, 1e-4f);

    // Target 2 rad away the other way: 1.18 rad per frame at speed 400.
    pObject->SetRotation(0.0f, true);
    // A point at (-sin h, -cos h) lies straight ahead for heading h, so this one asks for -2. The
    // first update stops at -1.18; the 0.82 that remain are less than one step, so the second
    // lands exactly on -2 without overshooting.
    pObject->SetDestRotTowardPos(std::sin(2.0f) * 10.0f, -std::cos(2.0f) * 10.0f, 0.0f);
    EXPECT_NEAR(pObject->GetDestRot(), -2.0f, 1e-4f);
    pObject->Update(0.1f);
    EXPECT_NEAR(pObject->GetRotation(), -1.18f, 1e-4f);
    pObject->Update(0.1f);
    EXPECT_NEAR(pObject->GetRotation(), -2.0f, 1e-4f);

    // Without a stat block the rate is 11 rad/s.
    auto pPlain = MakeObject(0);
    pPlain->SetDestRotTowardPos(std::sin(2.0f) * 10.0f, -std::cos(2.0f) * 10.0f, 0.0f);
    pPlain->Update(0.1f);
    EXPECT_NEAR(pPlain->GetRotation(), -1.1f, 1e-4f);
}

// The lock stops the turning but keeps the target heading: after unlocking, the object turns
// without a new SetDestRotTowardPos. Slot 3 stays set throughout, and the final turn shows that it
// has no say.
TEST_F(AvObjectTest, ALockedSlotTwoFreezesTheHeading)
{
    auto pObject = MakeObject();
    pObject->SetControlLock(2, 1);
    pObject->SetControlLock(3, 1); // ignored
    pObject->SetDestRotTowardPos(10.0f, 0.0f, 0.0f);
    pObject->Update(0.1f);
    EXPECT_EQ(pObject->GetRotation(), 0.0f);
    pObject->SetControlLock(2, 0);
    pObject->Update(0.1f);
    EXPECT_NE(pObject->GetRotation(), 0.0f);
}

TEST_F(AvObjectTest, AControlTimerFiresOnceAfterItsTimeAndClearsItsLock)
{
    auto pObject = MakeObject();
    pObject->StartControlTimer(1, 1.0f, 2, 901102);
    EXPECT_TRUE(pObject->IsControlLocked(1));
    m_kClock.Advance(999);
    pObject->Update(0.01f);
    EXPECT_TRUE(pObject->kTimerCalls.empty()) << "999 ms is not enough";
    m_kClock.Advance(1);
    pObject->Update(0.01f);
    ASSERT_EQ(pObject->kTimerCalls.size(), 1u);
    EXPECT_EQ(pObject->kTimerCalls[0].nArg1, 2);
    EXPECT_EQ(pObject->kTimerCalls[0].nArg2, 901102);
    ASSERT_EQ(pObject->kAnimations.size(), 1u) << "argument 2 plays the animation";
    EXPECT_EQ(pObject->kAnimations[0], 901102);
    EXPECT_FALSE(pObject->IsControlLocked(1));
    m_kClock.Advance(5000);
    pObject->Update(0.01f);
    EXPECT_EQ(pObject->kTimerCalls.size(), 1u) << "once";
}

TEST_F(AvObjectTest, AttributeAdvantageTable)
{
    auto pMine = MakeObject();
    auto pTheirs = MakeObject();
    struct Case { uint32_t nMine, nTheirs; bool bAdvantage; };
    // The codes form three rings in which each beats the next: 16-17-18, 19-20-21 and 22-23-24-25,
    // the last one beating the first. Rings do not affect each other, so 16 has nothing over 19. A
    // ring code also beats 0 and 26, while these two beat nothing.
    const Case kCases[] = {
        { 16, 17, true },  { 17, 16, false }, { 17, 18, true }, { 18, 16, true },  { 19, 20, true },
        { 20, 21, true },  { 21, 19, true },  { 22, 23, true }, { 23, 24, true },  { 24, 25, true },
        { 25, 22, true },  { 22, 25, false }, { 16, 0, true },  { 0, 16, false },  { 26, 16, false },
        { 16, 26, true },  { 16, 16, false }, { 16, 19, false }, { 0, 0, false },
    };
    for (const Case& kCase : kCases) {
        // Init leaves 26 in slot 1 for an unknown model, so all slots are cleared to make sure
        // that only the codes of this case are compared.
        for (uint32_t& e : pMine->m_eAttribute)
            e = 0;
        for (uint32_t& e : pTheirs->m_eAttribute)
            e = 0;
        pMine->m_eAttribute[2] = kCase.nMine;     // any of the last three
        pTheirs->m_eAttribute[3] = kCase.nTheirs;
        EXPECT_EQ(pMine->HasAttributeAdvantage(pTheirs.get()), kCase.bAdvantage) << kCase.nMine << " over " << kCase.nTheirs;
    }
    pMine->m_eAttribute[0] = 18; // the first code is not read
    pMine->m_eAttribute[1] = pMine->m_eAttribute[2] = pMine->m_eAttribute[3] = 0;
    // With slots 1 to 3 at 0 the answer is 26, the code for no attribute, although slot 0 holds
    // 18.
    EXPECT_EQ(pMine->GetAttribute(), 26u);
}

TEST_F(AvObjectTest, PlayAniSoundChoosesTheFileByCountry)
{
    cResist kResist;
    const int nCountry = g_nCountryCode;
    auto pObject = MakeObject();
    pObject->kSoundDir = "Data\\Sound\\Tamer";
    struct Case { bool bEffectOn; bool bFolder; int nCountry; int32_t nAni; const char* szExpected; };
    // Country 100 adds _tran to the skill sounds but not to Die.wav, and 101 uses the plain name.
    // An animation without a sound, the effect option switched off or an empty folder each give
    // silence.
    const Case kCases[] = {
        { true, true, 100, 901312, "Data\\Sound\\Tamer\\Skill02_tran.wav" },
        { true, true, 101, 901312, "Data\\Sound\\Tamer\\Skill02.wav" },
        { true, true, 100, 901403, "Data\\Sound\\Tamer\\Skill05_tran.wav" },
        { true, true, 100, 901509, "Data\\Sound\\Tamer\\Die.wav" },
        { true, true, 104, 901702, "Data\\Sound\\Tamer\\Evo02.wav" },
        { true, true, 100, 901101, nullptr },
        { false, true, 100, 901312, nullptr },
        { true, false, 100, 901312, nullptr },
    };
    for (const Case& kCase : kCases) {
        kResist.m_Global.bEffect = kCase.bEffectOn ? 1 : 0;
        g_nCountryCode = kCase.nCountry;
        pObject->kSoundDir = kCase.bFolder ? "Data\\Sound\\Tamer" : "";
        pObject->kSounds.clear();
        pObject->PlayAniSound(kCase.nAni);
        if (kCase.szExpected == nullptr) {
            EXPECT_TRUE(pObject->kSounds.empty()) << kCase.nAni;
        } else {
            ASSERT_EQ(pObject->kSounds.size(), 1u) << kCase.nAni;
            EXPECT_EQ(pObject->kSounds[0], kCase.szExpected);
        }
    }
    kResist.m_Global.bEffect = 1;
    pObject->kSoundDir = "Data\\Sound\\Tamer";
    pObject->kSounds.clear();
    pObject->OnAniStart(901311);
    pObject->OnAniStart(901103); // not an animation start that sounds
    EXPECT_EQ(pObject->kSounds.size(), 1u);
    g_nCountryCode = nCountry;
}

// Without model data an object must still have usable sizes, since heights and ranges are worked
// out from them. It gets scale 1 and 100 for size and height, so the tool height is 100 x 1.
TEST_F(AvObjectTest, ModelTableGivesScaleSizeAndHeightAndUnknownModelsFallBack)
{
    auto pUnknown = MakeObject();
    EXPECT_EQ(pUnknown->m_fModelScale, 1.0f);
    EXPECT_EQ(pUnknown->m_fModelSize, 100.0f);
    EXPECT_EQ(pUnknown->m_fModelHeight, 100.0f);
    EXPECT_EQ(pUnknown->GetToolHeight(), 100.0f);
    EXPECT_EQ(pUnknown->m_eAttribute[1], 26u);
    ASSERT_NE(pUnknown->GetBaseStat(), nullptr);
    EXPECT_EQ(pUnknown->GetBaseStat()->GetMoveSpeed(), 400.0f);
}

TEST_F(AvObjectTest, AKnownModelGivesItsScaleSizeAndHeight)
{
    test::ByteWriter kFile;
    kFile.U32(2);
    // The three floats are scale, height and size in that order. The last two are stored in units
    // of 100: 1.5 becomes height 150 and 0.75 becomes size 75.
    kFile.U32(80001).FixedText("Data\\Tamer\\80001.kfm", 160).F32(1.25f).F32(1.5f).F32(0.75f).I32(0).Zeros(16);
    kFile.U32(80002).FixedText("Data\\Tamer\\80002.kfm", 160).F32(2.0f).F32(2.0f).F32(2.0f).I32(0).Zeros(16);
    const std::string kBytes = kFile.Str();
    CsC_ModelTable kTable;
    ASSERT_TRUE(kTable.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
    g_pModelTable = &kTable;

    auto pObject = std::make_unique<TestObject>();
    // Set before Init, so the scale worked out there already contains it: 2 x 1.25 = 2.5. The tool
    // height follows the full scale, 150 x 2.5 = 375.
    pObject->m_fClassScale = 2.0f;
    pObject->Init(1, 80001, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(pObject->m_fModelScale, 1.25f);
    EXPECT_FLOAT_EQ(pObject->m_fModelSize, 75.0f);
    EXPECT_FLOAT_EQ(pObject->m_fModelHeight, 150.0f);
    EXPECT_FLOAT_EQ(pObject->GetScale(), 2.5f) << "class scale x model scale";
    EXPECT_FLOAT_EQ(pObject->GetToolHeight(), 375.0f);
    // The object's own factor joins the other two instead of replacing them: 2 x 1.25 x 0.5 =
    // 1.25. The true also stores 0.5 as the original scale.
    pObject->SetScale(0.5f, true);
    EXPECT_FLOAT_EQ(pObject->GetScale(), 1.25f);
    EXPECT_FLOAT_EQ(pObject->m_fOrgScale, 0.5f);

    // A new model replaces only the model's part of the scale; the class scale 2 and the own
    // factor 0.5 remain.
    pObject->ChangeModel(80002);
    EXPECT_FLOAT_EQ(pObject->GetScale(), 2.0f * 0.5f * 2.0f);
    EXPECT_FLOAT_EQ(pObject->m_fModelHeight, 200.0f);
    pObject->ResetObject();
    EXPECT_EQ(pObject->m_fClassScale, 1.0f);
    // The global points to a table on this function's stack and has to be cleared before the table
    // goes away, or the next object made would read freed memory.
    g_pModelTable = nullptr;
}

TEST_F(AvObjectTest, PositionsOnTheTerrainAndAddsTheHeightOffset)
{
    auto pObject = MakeObject();
    pObject->m_fHeightOffset = 3.0f;
    pObject->SetPosOnTerrain(10.0f, 20.0f);
    // The terrain gives 10 / 2 + 20 = 25, and the offset of 3 is added on top.
    EXPECT_EQ(pObject->GetPos().z, 28.0f); // the fake terrain: x / 2 + y, then the offset
    EXPECT_EQ(pObject->GetCenterPos().z, 28.0f + 50.0f) << "not loaded: half the tool height above";
}

// Both gauges stay within 0 to 255: 200 + 100 stops at 255 and 200 - 300 at 0. The attack speed is
// stored in milliseconds and read in seconds, so 1500 gives 1.5.
TEST_F(AvObjectTest, StatBlockClampsItsGauges)
{
    CsC_AvObject::sBASE_STAT kStat(nullptr);
    EXPECT_EQ(kStat.m_nLevel, INT_MAX);
    kStat.SetHP(200);
    EXPECT_EQ(kStat.GetKV(), 200) << "SetHP also sets the gauge";
    kStat.AddHP(100);
    EXPECT_EQ(kStat.GetHP(), 255);
    kStat.AddKV(-300);
    EXPECT_EQ(kStat.GetKV(), 0);
    kStat.SetAttackSpeed(1500);
    EXPECT_FLOAT_EQ(kStat.GetAttackSpeedSec(), 1.5f);
    EXPECT_EQ(kStat.GetMaxHP(), 255);
}
