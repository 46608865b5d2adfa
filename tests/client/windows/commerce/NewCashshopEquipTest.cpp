// The cash shop's avatar preview: the avatar dressed as the player was when the shop opened, the part
// slots of the two columns, the model's part notifications, the right click that takes a part off, the
// held rotate buttons and the release that hands the avatar to the loader's delete path.
#include "CashshopViewerTestSupport.h"

#include "client/network/GameRules.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/sTCUnit.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/windows/commerce/NewCashshopEquipViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeLoaderHost.h"

#include "engine/main/scene/NiCamera.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace test {
namespace {

using Equip = NewCashshopEquipViewer;
// The fixture gives this model type to the player's tamer, and the preview avatar has to be
// initialised with the same one.
constexpr uint32_t kPlayerTamerType = 80001;
constexpr int kPreviewPart = NewCashshopContents::NOTIFY_PREVIEW_PART;

// A tamer that records how it is set up and dressed instead of loading anything, and whether it died.
class RecordingTamer final : public CTamer
{
public:
    // The flag is held by reference so that a test can still read it once the tamer is gone. It
    // must outlive the tamer, which is why the fixture empties the pool in TearDown while its own
    // members still exist.
    explicit RecordingTamer(bool& bDestroyed) : m_bDestroyed(bDestroyed) {}
    ~RecordingTamer() override { m_bDestroyed = true; }

    // Records the type and a copy of the create info, then lets the base class run. pCreate is
    // dereferenced here, so it must not be null.
    void InitTamer(uint32_t nIDX, uint32_t nTypeID, float fX, float fY, float fZ, float fHeading, const wchar_t* pName,
                   const sCREATE_INFO* pCreate, uint32_t nCondition) override
    {
        nInitType = nTypeID;
        kCreate = *pCreate;
        CTamer::InitTamer(nIDX, nTypeID, fX, fY, fZ, fHeading, pName, pCreate, nCondition);
    }
    // Does not call the base class, so no part gets loaded. Sets pile up in kSets, while bReloaded
    // keeps only the flag of the latest call.
    void SetParts(const PartSet& kParts, bool bReload) override
    {
        kSets.push_back(kParts);
        bReloaded = bReload;
    }
    void ChangePart(const sPART_RECORD& kRecord, bool bKeep) override
    {
        kChanges.push_back(kRecord);
        // Sticky: one call with bKeep set leaves this true for good, even after kChanges is
        // cleared, so a single check at the end of a test covers the calls before it.
        bKept = bKept || bKeep;
    }

    uint32_t nInitType = 0;
    sCREATE_INFO kCreate;
    std::vector<PartSet> kSets;
    bool bReloaded = false;
    std::vector<sPART_RECORD> kChanges;
    bool bKept = false;

private:
    bool& m_bDestroyed;
};

// Compares the item, the slot and the time value, which travels in nExtra; other fields of the
// record are not looked at.
bool SameEntry(const CTamer::sPART_RECORD& kEntry, uint32_t nItem, int32_t nSlot, int32_t nTime)
{
    return kEntry.nItemID == nItem && kEntry.nPartIndex == nSlot && kEntry.nExtra == nTime;
}

// Opens the shop window around a fake camera and a recording tamer, so the tests see what the
// panel asks of its avatar without a model being loaded.
class NewCashshopEquipTest : public CashshopViewerTest
{
protected:
    void SetUp() override
    {
        CashshopViewerTest::SetUp();
        if (HasFatalFailure())
            return;
        m_kCamera.pSubCamera = reinterpret_cast<CsGBSubCamera*>(0x3000); // only handed on
        m_kCamera.pPlacedCamera = m_spCamera;
        // The player's type and worn coat are set before the window opens, because the preview
        // takes its first outfit from them at that moment. The period of 55 should come back as
        // the coat's time value.
        m_kTamer.m_nModelID = kPlayerTamerType;
        cItemData kCoat = Record(kCoatItem, 1);
        kCoat.m_nUsePeriod = 55;
        m_pData->GetEquip().SetSlot(4, &kCoat, true);
        // The avatar is the next tamer the pool gives.
        CharacterPool(CHAR_CLASS_TAMER).Destroy();
        m_pAvatar = new RecordingTamer(m_bAvatarDestroyed);
        // The pool was emptied just above, so this is the one tamer it can hand to the panel.
        // m_pAvatar is only a borrowed pointer from here on, valid until the pool is destroyed.
        CharacterPool(CHAR_CLASS_TAMER).Release(m_pAvatar);
        UseCatalogue(GridCatalogue(Caps(1)), std::nullopt);
        NewCashshopViewer* pShop = OpenShopWindow();
        ASSERT_NE(pShop, nullptr);
        m_pEquip = dynamic_cast<Equip*>(pShop->GetAvatarViewer());
        ASSERT_NE(m_pEquip, nullptr);
        // Forgets what opening the shop sent, so that counts in the tests start from zero.
        m_pObserver->Clear();
    }
    void TearDown() override
    {
        CashshopViewerTest::TearDown(); // the shop hands the avatar back to the pool
        // The pool outlives the test. Destroying it here deletes the recording tamer while the
        // flag its destructor writes to still exists, and leaves no such tamer for the next test.
        CharacterPool(CHAR_CLASS_TAMER).Destroy();
    }
    // Hands a part notification straight to the panel: first the slot, then the item, with item 0
    // for an empty slot. The model is bypassed, so it does not learn of the part and the observer
    // counts nothing.
    void Notify(int nSlot, int nItem)
    {
        ContentsStream kStream;
        kStream.WriteInt(nSlot);
        kStream.WriteInt(nItem);
        m_pEquip->Notify(kPreviewPart, kStream);
    }
    // at() throws for a slot the panel does not have, so this may be asked only for slots 0 to 12,
    // and not after Clear.
    bool IconShown(int nSlot) const { return m_pEquip->GetPartSlots().at(nSlot).pIcon->m_bVisible != 0; }
    // Lists the slot numbers in the order of the column's cells. A cell without slot info gives
    // -1, so it shows up as a mismatch in the comparison.
    static std::vector<int> ColumnSlots(const cGridListBox* pColumn)
    {
        std::vector<int> kSlots;
        for (const cGridListBoxItem* pCell : pColumn->GetItemList()) {
            const auto* pInfo = dynamic_cast<const Equip::EquipItemInfo*>(pCell->GetUserData());
            kSlots.push_back(pInfo != nullptr ? pInfo->nSlot : -1);
        }
        return kSlots;
    }
    // The time value expected of a part put on by a notification: 300 seconds past the game
    // server's time. The outfit found at opening keeps its own value instead.
    static int32_t PartTime() { return net::GetGameServerTime() + 300; }

    FakeCameraView m_kCamera;
    NiPointer<NiCamera> m_spCamera = new NiCamera;
    RecordingTamer* m_pAvatar = nullptr;
    bool m_bAvatarDestroyed = false;
    Equip* m_pEquip = nullptr;
};

TEST_F(NewCashshopEquipTest, TheAvatarIsThePlayersTamerDressedAsTheShopFoundIt)
{
    EXPECT_EQ(m_pEquip->GetAvatar(), m_pAvatar);
    EXPECT_EQ(m_pAvatar->nInitType, kPlayerTamerType);
    EXPECT_EQ(m_pAvatar->kCreate.dwPropFlags, 0x1111u);
    EXPECT_EQ(m_pAvatar->kCreate.dwLoadOption, 0x1111u);
    EXPECT_EQ(m_pAvatar->kCreate.dwNodeOption, CharacterGeomOption(false));
    ASSERT_EQ(m_pAvatar->kSets.size(), 1u) << "every part at once";
    EXPECT_TRUE(m_pAvatar->bReloaded);
    const CTamer::PartSet& kSet = m_pAvatar->kSets[0];
    // The set covers slots 0 to 11. An empty slot still carries its own index, with item 0 and
    // time 0, so slot 7 must read (0, 7, 0).
    for (int i = 0; i < 12; ++i) {
        if (i == 4)
            EXPECT_TRUE(SameEntry(kSet[4], kCoatItem, 4, 55)) << "the worn coat with its time value";
        else
            EXPECT_TRUE(SameEntry(kSet[static_cast<size_t>(i)], 0, i, 0)) << i;
    }
    // The first outfit goes through SetParts alone; single part changes start with later
    // notifications.
    EXPECT_TRUE(m_pAvatar->kChanges.empty());

    // Six cells on the left and seven on the right hold slots 0 to 12 once apiece, but not in
    // numeric order: slot 3 stands before 2, and 12 before 11.
    EXPECT_EQ(ColumnSlots(m_pEquip->GetLeftColumn()), (std::vector<int>{0, 1, 3, 2, 4, 5}));
    EXPECT_EQ(ColumnSlots(m_pEquip->GetRightColumn()), (std::vector<int>{8, 7, 9, 6, 10, 12, 11}));
    ASSERT_EQ(m_pEquip->GetPartSlots().size(), 13u);
    for (const auto& [nSlot, kPart] : m_pEquip->GetPartSlots()) {
        EXPECT_EQ(m_pEquip->GetPartItem(nSlot), nSlot == 4 ? static_cast<int>(kCoatItem) : 0) << nSlot;
        EXPECT_EQ(IconShown(nSlot), nSlot == 4) << nSlot;
    }

    // Slot camera 3 looks along the reverse of the avatar's direction.
    ASSERT_FALSE(m_kCamera.kPlacements.empty());
    EXPECT_EQ(m_kCamera.kSubCameraSlots.front(), 3);
    const UI::sSUB_CAMERA_PLACEMENT& kAim = m_kCamera.kPlacements.front().kPlacement;
    EXPECT_TRUE(kAim.bLookAlong);
    EXPECT_EQ(kAim.kLookDir, -m_pAvatar->GetDir());
}

TEST_F(NewCashshopEquipTest, APartNotificationChangesTheAvatarBelowSlotTwelveAndAlwaysTheIcon)
{
    const struct
    {
        int nSlot;
        int nItem;
        bool bChanges;
        bool bIcon;
    } kCases[] = {{4, static_cast<int>(kHatItem), true, true},
                  {12, static_cast<int>(kGemItem), false, true},
                  {4, 0, true, false},
                  {13, static_cast<int>(kHatItem), false, false}};
    // The rows build on one another: the third empties slot 4, which the first filled. Slot 12
    // changes only its icon, and slot 13 does not exist, so it must change nothing.
    for (const auto& kCase : kCases) {
        m_pAvatar->kChanges.clear();
        Notify(kCase.nSlot, kCase.nItem);
        if (kCase.bChanges) {
            ASSERT_EQ(m_pAvatar->kChanges.size(), 1u) << kCase.nSlot;
            EXPECT_TRUE(SameEntry(m_pAvatar->kChanges[0], static_cast<uint32_t>(kCase.nItem), kCase.nSlot, PartTime()))
                << kCase.nSlot << " " << kCase.nItem;
        } else {
            EXPECT_TRUE(m_pAvatar->kChanges.empty()) << kCase.nSlot;
        }
        // Slot 13 is left out because IconShown would throw for it.
        if (kCase.nSlot <= 12) {
            EXPECT_EQ(m_pEquip->GetPartItem(kCase.nSlot), kCase.nItem) << kCase.nSlot;
            EXPECT_EQ(IconShown(kCase.nSlot), kCase.bIcon) << kCase.nSlot;
        }
    }
    EXPECT_FALSE(m_pAvatar->bKept);

    // Without a game connection a part lasts 300 seconds from nothing.
    m_pAvatar->kChanges.clear();
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    Notify(5, static_cast<int>(kHatItem));
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // connection null for later tests.
    net::g_pGame = pGame;
    ASSERT_EQ(m_pAvatar->kChanges.size(), 1u);
    EXPECT_TRUE(SameEntry(m_pAvatar->kChanges[0], kHatItem, 5, 300));
}

TEST_F(NewCashshopEquipTest, ResetAfterTakingEverythingOffWearsWhatTheShopFound)
{
    // Sent to the panel only, so the model's outfit to restore is still the coat.
    Notify(4, static_cast<int>(kHatItem)); // previewed, not worn
    m_pModel->TakeOffAllPreview();
    for (const auto& [nSlot, kPart] : m_pEquip->GetPartSlots())
        EXPECT_FALSE(IconShown(nSlot)) << nSlot;
    m_pAvatar->kChanges.clear();
    Click(*m_pEquip->GetResetButton(), [this] { return m_pEquip->Update_ForMouse(); });
    // The click's 13 notifications come on top of the 13 from TakeOffAllPreview, as the observer
    // has not been cleared in between. The hat is not counted because it did not pass through the
    // model.
    EXPECT_EQ(m_pObserver->Count(kPreviewPart), 13 + 13) << "taken off, then put back";
    ASSERT_EQ(m_pAvatar->kChanges.size(), 12u) << "slot 12 is an icon only";
    // The changes arrive in slot order, so index 4 is slot 4. The coat now carries the 300 second
    // value and no longer the 55 it was worn with.
    EXPECT_TRUE(SameEntry(m_pAvatar->kChanges[4], kCoatItem, 4, PartTime()));
    EXPECT_EQ(m_pEquip->GetPartItem(4), static_cast<int>(kCoatItem));
    EXPECT_TRUE(IconShown(4));
    EXPECT_FALSE(IconShown(0));

    m_pObserver->Clear();
    Click(*m_pEquip->GetTakeOffAllButton(), [this] { return m_pEquip->Update_ForMouse(); });
    EXPECT_EQ(m_pObserver->Count(kPreviewPart), 13);
    EXPECT_FALSE(IconShown(4));
}

TEST_F(NewCashshopEquipTest, ARightClickOnAColumnCellTakesItsPartOff)
{
    // The right column's second cell holds slot 7; cells are 32 high with 12 between them.
    const CsPoint kCell{707 + 242 + 16, 137 + 44 + 44 + 16};
    // Puts something in slot 7 first, then clears both records so that they hold only what the
    // click causes.
    Notify(7, static_cast<int>(kHatItem));
    m_pAvatar->kChanges.clear();
    m_pObserver->Clear();
    ShopClick(kCell, true);
    // Compares the whole list: the click must send exactly one notification, slot 7 with item 0,
    // and touch no other slot.
    EXPECT_EQ(m_pObserver->kNotes, (std::vector<std::pair<int, std::vector<int32_t>>>{{kPreviewPart, {7, 0}}}));
    ASSERT_EQ(m_pAvatar->kChanges.size(), 1u);
    EXPECT_TRUE(SameEntry(m_pAvatar->kChanges[0], 0, 7, PartTime()));
    EXPECT_FALSE(IconShown(7));
}

TEST_F(NewCashshopEquipTest, HoldingARotateButtonTurnsTheCameraEachFrame)
{
    const cButton& kRight = *m_pEquip->GetRotateRightButton();
    const CsPoint kAt{kRight.GetClient().x + 15, kRight.GetClient().y + 17};
    // Opening the shop has already placed the camera, so new placements are counted from here.
    const size_t nPlaced = m_kCamera.kPlacements.size();
    ShopMouse(kAt, CCursor::NONE);
    ShopMouse(kAt, CCursor::PRIMARY_DOWN);
    // Only frames with the button held turn the camera; hovering and the press itself add no
    // placement. At 0.2 a frame, three frames give 0.6.
    for (int nFrame = 0; nFrame < 3; ++nFrame)
        EXPECT_EQ(ShopMouse(kAt, CCursor::PRIMARY_HELD), 1);
    EXPECT_FLOAT_EQ(m_pEquip->GetAngle(), 0.6f);
    ASSERT_EQ(m_kCamera.kPlacements.size(), nPlaced + 3) << "once a frame";
    const float afYaw[] = {0.2f, 0.4f, 0.6f};
    for (size_t i = 0; i < 3; ++i) {
        const UI::sSUB_CAMERA_PLACEMENT& kTurn = m_kCamera.kPlacements[nPlaced + i].kPlacement;
        EXPECT_EQ(m_kCamera.kPlacements[nPlaced + i].pCamera, m_kCamera.pSubCamera);
        // Turning aims by yaw around the avatar's position, unlike the first placement, which
        // looks along a direction. The yaw is the total angle so far, not the step of one frame.
        EXPECT_FALSE(kTurn.bLookAlong);
        EXPECT_FLOAT_EQ(kTurn.fYaw, afYaw[i]);
        EXPECT_FLOAT_EQ(kTurn.fPitch, 0.0f);
        EXPECT_EQ(kTurn.kTarget, m_pAvatar->GetPos());
    }
    ShopMouse(kAt, CCursor::PRIMARY_UP);
    ShopMouse(kAt, CCursor::NONE);
    EXPECT_FLOAT_EQ(m_pEquip->GetAngle(), 0.6f) << "released: no more turning";
    EXPECT_EQ(m_kCamera.kPlacements.size(), nPlaced + 3);

    // The left button turns back.
    const cButton& kLeft = *m_pEquip->GetRotateLeftButton();
    const CsPoint kLeftAt{kLeft.GetClient().x + 15, kLeft.GetClient().y + 17};
    ShopMouse(kLeftAt, CCursor::NONE);
    ShopMouse(kLeftAt, CCursor::PRIMARY_DOWN);
    ShopMouse(kLeftAt, CCursor::PRIMARY_HELD);
    // One held frame takes one step off the angle the right button left: 0.6 - 0.2 = 0.4.
    EXPECT_FLOAT_EQ(m_pEquip->GetAngle(), 0.4f);
}

TEST_F(NewCashshopEquipTest, ClearEmptiesThePartMapAndLetsTheAvatarGo)
{
    m_pEquip->Clear();
    EXPECT_TRUE(m_pEquip->GetPartSlots().empty());
    EXPECT_EQ(m_pEquip->GetAvatar(), nullptr);
    EXPECT_EQ(m_pEquip->GetRenderTex(), nullptr);
    EXPECT_FALSE(m_bAvatarDestroyed);
    EXPECT_EQ(CharacterPool(CHAR_CLASS_TAMER).Size(), 1u) << "without a loader it is recycled at once";
    // The pointer is still good after Clear because the avatar went back to the pool and was not
    // deleted.
    m_pAvatar->kChanges.clear();
    Notify(4, static_cast<int>(kHatItem));
    EXPECT_TRUE(m_pAvatar->kChanges.empty()) << "nothing left to dress";
}

// Polls until the loader's thread has done it, with a bound so that a broken loader fails the test.
bool WaitForLoader(const std::function<bool()>& kDone)
{
    // 2000 waits of 5 ms bound the polling at roughly ten seconds.
    for (int i = 0; i < 2000 && !kDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asks once more, so work finished during the last sleep still counts. kDone may therefore run
    // again after it has returned true and must not change anything.
    return kDone();
}

TEST_F(NewCashshopEquipTest, ReleaseQueuesOneDeleteUnitForTheAvatarAndDeletesNothingHere)
{
    FakeLoaderHost kHost;
    std::vector<int32_t> kKinds;
    // The kind is stored before the avatar is recycled, so it is already there when the pool's
    // size shows that the hook has run.
    kHost.fnReleaseGameObject = [&kKinds](sTCUnit* pUnit) {
        kKinds.push_back(pUnit->nKind);
        RecycleCharacter(pUnit);
    };
    sCSC_LOADER_TIMING kTiming;
    kTiming.dwFlushIntervalMs = 50;
    // The manager must exist before the shop goes. Without a loader the avatar would be recycled
    // at once and no delete unit would be queued.
    CsC_CreateLoadMng(kTiming);
    g_pGameIF->Destroy(); // the shop and its panels go
    EXPECT_FALSE(m_bAvatarDestroyed);
    // The panel took the pool's only tamer, so a size of 1 means that the avatar has come back.
    EXPECT_TRUE(WaitForLoader([] { return CharacterPool(CHAR_CLASS_TAMER).Size() == 1; }));
    // The loader is shut down before kKinds is read, and while the host and the vector that the
    // hook writes to still exist.
    CsC_DestroyLoadMng();
    EXPECT_EQ(kHost.nGameObjects.load(), 1);
    EXPECT_EQ(kHost.pLastGameObject.load(), static_cast<CsC_Object*>(m_pAvatar));
    EXPECT_EQ(kKinds, (std::vector<int32_t>{sTCUnit::KIND_DELETE}));
    EXPECT_FALSE(m_bAvatarDestroyed) << "back on the tamer list, not deleted";
}

} // namespace
} // namespace test
