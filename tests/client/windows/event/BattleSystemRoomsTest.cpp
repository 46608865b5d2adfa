// The battle model's rooms: the creature box of the room file, the previews scaled into it, the result
// room's copies of the player's characters, the room cameras and the clean-up.
#include "BattleSystemTestSupport.h"

#include "client/object/CsC_AniProp.h"
#include "client/windows/event/battle/CBattleSystemContents.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

using Model = CBattleSystemContents;
using BattleRoomsTest = BattleSystemTest;

constexpr float kPi = 3.1415927f;

// Gives -1 for a missing object or a missing animation property, which matches none of the
// expected ids, so the comparison fails without a crash.
int32_t Animation(const CsC_AvObject* pObject)
{
    const CsC_AniProp* pAni = pObject != nullptr ? pObject->GetAniProp() : nullptr;
    return pAni != nullptr ? pAni->GetAniID() : -1;
}

// Compares addresses only and does not touch the object, so it can be asked about one that is
// already destroyed.
bool Deleted(const FakeWorldHost& kHost, const CsC_AvObject* pObject)
{
    return std::find(kHost.kDeleted.begin(), kHost.kDeleted.end(), pObject) != kHost.kDeleted.end();
}

TEST_F(BattleRoomsTest, PreviewsStandInTheBoxScaledDownToItAndATypeListedTwiceMakesOne)
{
    // The box size is twice the bound's radius: 50 gives 100.
    WriteRoom({10.0f, 20.0f, 5.0f}, 50.0f);
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall, kSmall, kTall});
    MakeTamer();
    MakePartner(kTall, 10);
    // Counted after the player's own tamer and partner are made, since they live in the same
    // manager; the difference is then the previews alone.
    const int32_t nBefore = m_kChars.TempChars().GetCount();
    OpenRegistration();
    EXPECT_FLOAT_EQ(m_pModel->GetRegistBoxSize(), 100.0f);
    EXPECT_FLOAT_EQ(m_pModel->GetRegistBoxPos().y, 20.0f);
    EXPECT_EQ(m_kChars.TempChars().GetCount(), nBefore + 3) << "two enterable types and the own partner";

    const Model::sPreviewPelko& kTallPreview = m_pModel->GetEnterablePreviews().at(kTall);
    const Model::sPreviewPelko& kSmallPreview = m_pModel->GetEnterablePreviews().at(kSmall);
    ASSERT_NE(kTallPreview.pObject, nullptr);
    ASSERT_NE(kSmallPreview.pObject, nullptr);
    // The creature is 150 high and the box 100, so it shrinks to 100 / 150, about 0.67. The small
    // one, 80 high, already fits and keeps scale 1; previews are not enlarged to fill the box.
    EXPECT_FLOAT_EQ(kTallPreview.pObject->GetScale(), 100.0f / 150.0f);
    EXPECT_FLOAT_EQ(kSmallPreview.pObject->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(kTallPreview.pObject->GetPos().x, 10.0f);
    EXPECT_FLOAT_EQ(kTallPreview.pObject->GetRotation(), 0.2f);
    EXPECT_EQ(Animation(kTallPreview.pObject), 901101);
    EXPECT_EQ(kTallPreview.strPortrait, "Data\\Pelko\\P31101\\P31101XL.tga");
    EXPECT_EQ(kTallPreview.strName, L"Tall");
    EXPECT_EQ(m_pModel->GetPartnerName(), L"Tall");

    // The pointers are copied out first, because closing the room empties the preview maps and the
    // references above no longer refer to anything.
    const std::vector<CsC_AvObject*> kPreviews{kTallPreview.pObject, kSmallPreview.pObject,
                                               m_pModel->GetOwnPartnerPreviews().at(kTall).pObject};
    m_pModel->CloseRegistRoom();
    for (CsC_AvObject* pPreview : kPreviews)
        EXPECT_TRUE(Deleted(m_kWorldHost, pPreview));
    // Back to the earlier count: closing removes the previews but leaves the player's tamer and
    // partner standing.
    EXPECT_EQ(m_kChars.TempChars().GetCount(), nBefore);
    EXPECT_TRUE(m_pModel->GetModeTable().empty());
    EXPECT_FLOAT_EQ(m_pModel->GetRegistBoxSize(), 0.0f);
}

TEST_F(BattleRoomsTest, WithoutAPartnerTheRoomIsNotEnteredButTheScreenOpens)
{
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    MakeTamer();
    // The event is fired directly, since OpenRegistration would create the missing partner.
    Fire(Model::GE_BATTLE_REGIST_NPC, Npc());
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_REGISTER);
    EXPECT_TRUE(m_pModel->GetModeTable().empty());
    EXPECT_TRUE(m_pModel->GetEnterablePreviews().empty());
}

TEST_F(BattleRoomsTest, TheResultRoomPosesTheTamerCopyByTheOutcome)
{
    WriteRoom({10.0f, 20.0f, 5.0f}, 50.0f);
    MakeTamer();
    MakePartner(kTall, 10);
    net::sBATTLE_OFFER kOffer;
    // The entry carries the tamer's own id, which places the player in team 1. The outcome of each
    // case below is judged against that team.
    kOffer.kTeams[1].push_back({kTall, static_cast<uint32_t>(m_pCharacters->pTamer->GetID()), L"Me"});
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    Fire(net::GE_BATTLE_BEGIN);
    // Only a win by team 1 gives pose 901906; a win by team 2 and the value 0 both give 901905.
    const std::pair<uint8_t, int32_t> kCases[] = {{1, 901906}, {0, 901905}, {2, 901905}};
    for (const auto& [nWinner, nPose] : kCases) {
        SCOPED_TRACE(int(nWinner));
        // A writable copy is needed because the loop variable is const and Fire takes a plain void
        // pointer.
        uint8_t nTeam = nWinner;
        Fire(net::GE_BATTLE_END, &nTeam);
        net::sBATTLE_POINTS kResult{1, 5, {}};
        Fire(net::GE_BATTLE_POINTS, &kResult);
        m_pModel->EnterResult();
        const Model::sResultScene& kScene = m_pModel->GetResultScene();
        ASSERT_NE(kScene.pTamer, nullptr);
        ASSERT_NE(kScene.pPartner, nullptr);
        EXPECT_FLOAT_EQ(kScene.pTamer->GetPos().x, 10.0f);
        EXPECT_FLOAT_EQ(kScene.pTamer->GetPos().y, 50.0f);
        EXPECT_FLOAT_EQ(kScene.pTamer->GetRotation(), 0.5f);
        EXPECT_EQ(Animation(kScene.pTamer), nPose);
        // Part 3 is the one part MakeTamer gives the extra value 7, so finding it here shows that
        // the parts were carried over one by one.
        EXPECT_EQ(kScene.pTamer->GetPartInfo(3).nExtra, 7) << "the parts copied";
        EXPECT_FLOAT_EQ(kScene.pPartner->GetPos().x, 90.0f);
        EXPECT_FLOAT_EQ(kScene.pPartner->GetScale(), 100.0f / 150.0f);
        CsC_AvObject* pTamerCopy = kScene.pTamer;
        CsC_AvObject* pPartnerCopy = kScene.pPartner;
        // Closing also drops the result, so the next case starts without one. The offer is sent
        // only once, which means the player's team has to survive the closing.
        m_pModel->CloseResultRoom();
        EXPECT_TRUE(Deleted(m_kWorldHost, pTamerCopy));
        EXPECT_TRUE(Deleted(m_kWorldHost, pPartnerCopy));
        EXPECT_FALSE(m_pModel->HasResult());
    }
}

TEST_F(BattleRoomsTest, WithoutATamerOnlyThePartnerCopyStands)
{
    WriteRoom({0.0f, 0.0f, 0.0f}, 50.0f);
    MakePartner(kSmall, 10);
    net::sBATTLE_POINTS kResult{1, 5, {}};
    // The points alone are enough to enter the result room; no offer, begin or end comes before
    // them.
    Fire(net::GE_BATTLE_POINTS, &kResult);
    m_pModel->EnterResult();
    EXPECT_EQ(m_pModel->GetResultScene().pTamer, nullptr);
    ASSERT_NE(m_pModel->GetResultScene().pPartner, nullptr);
    EXPECT_FLOAT_EQ(m_pModel->GetResultScene().pPartner->GetScale(), 1.0f);
}

TEST_F(BattleRoomsTest, TheRoomCameraSavesTheRangeAndOneRestoreGivesItBack)
{
    m_pCamera->SetDistanceRange(300.0f, 2400.0f);
    m_pCamera->m_fBaseZoomSpeed = 1000.0f;
    m_pModel->SetRegistCamera();
    // Compared exactly, because the range is stored and handed back without any calculation.
    EXPECT_EQ(m_pModel->GetSavedMinDistance(), 300.0f);
    EXPECT_EQ(m_pModel->GetSavedMaxDistance(), 2400.0f);
    const sCAMERA_SETUP& kRoom = m_pCamera->GetSetup();
    EXPECT_FLOAT_EQ(kRoom.s_fDist, 300.0f);
    EXPECT_FLOAT_EQ(kRoom.s_fNear, 1.0f);
    EXPECT_FLOAT_EQ(kRoom.s_fFar, 10000.0f);
    EXPECT_FLOAT_EQ(kRoom.s_fFOV, 45.0f);
    EXPECT_FLOAT_EQ(kRoom.s_fTargetX, 0.0f);
    EXPECT_FLOAT_EQ(kRoom.s_fYaw, 0.0f);
    EXPECT_FLOAT_EQ(kRoom.s_fPitch, 0.0f);
    EXPECT_FALSE(m_pCamera->IsCollisionCheckOn());

    m_pModel->RestoreCamera();
    const sCAMERA_SETUP& kWorld = m_pCamera->GetSetup();
    EXPECT_FLOAT_EQ(kWorld.s_fDist, 1000.0f);
    EXPECT_FLOAT_EQ(kWorld.s_fYaw, kPi);
    // About -0.314, which is 18 degrees below zero and inside the pitch limits checked further
    // down (-35 and 70 degrees).
    EXPECT_FLOAT_EQ(kWorld.s_fPitch, -kPi / 2.0f + 1.2566371f);
    EXPECT_TRUE(m_pCamera->IsCollisionCheckOn());
    EXPECT_EQ(m_pCamera->GetMinDistance(), 300.0f);
    EXPECT_EQ(m_pCamera->GetMaxDistance(), 2400.0f);
    EXPECT_FLOAT_EQ(m_pCamera->GetPitchLimitMin(), -0.6108652f);
    EXPECT_FLOAT_EQ(m_pCamera->GetPitchLimitMax(), 1.2217305f);
    EXPECT_FLOAT_EQ(m_pCamera->m_fZoomSpeed, 1500.0f);
    // The saved range is cleared by the restore, so a later restore has nothing to give back.
    EXPECT_EQ(m_pModel->GetSavedMinDistance(), 0.0f);

    // A range unlike both the saved one and zero, so a second restore that wrote either would be
    // caught.
    m_pCamera->SetDistanceRange(10.0f, 20.0f);
    m_pModel->RestoreCamera();
    EXPECT_EQ(m_pCamera->GetMinDistance(), 10.0f) << "a second restore does nothing";

    m_pModel->SetResultCamera();
    EXPECT_FLOAT_EQ(m_pCamera->GetSetup().s_fDist, 0.0f);
}

} // namespace
} // namespace test
