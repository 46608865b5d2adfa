// The partner archive's questions as real message boxes: what their OK and Cancel rows fire reaches the
// content, which sends the request the box asked about.
#include "ArchiveTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <vector>

namespace archive_test {
namespace {

using Contents = CPelkoArchiveContents;

// The fonts the boxes draw their texts with (the font fixture's own steps).
class Fonts final : public test::FontTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }

private:
    void TestBody() override {}
};

class ArchiveBoxTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        m_kFonts.Start();
        ArchiveTest::SetUp();
        // A printed code opens its box; the values the content keeps in the newest box go into it, as the
        // HUD's message-box service puts them.
        printed->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
        FireList(10, {{1, Partner(L"One", 5, kVirus)}, {2, Partner(L"Two", 6, kData)}});
        PutItem(10, kIncubationItem, 2);
        FireIncubators({{0, 0, 0}, {1001, kIncubationItem, 5000}, {0, 0, 0}});
    }
    void TearDown() override
    {
        g_MessageBoxList.CloseAll(false);
        ArchiveTest::TearDown();
        m_kFonts.Stop();
    }
    // Answers the newest box of the code with the values the content gave it.
    void Answer(int nCode, bool bOk)
    {
        cMessageBox* pBox = g_MessageBoxList.GetLastBox();
        ASSERT_NE(pBox, nullptr);
        ASSERT_EQ(pBox->GetCode(), nCode);
        const std::vector<int32_t>& kValues = printed->kBoxValues;
        pBox->m_nValue1 = kValues.size() > 0 ? kValues[0] : 0;
        pBox->m_nValue2 = kValues.size() > 1 ? kValues[1] : 0;
        pBox->m_nValue3 = kValues.size() > 2 ? kValues[2] : 0;
        pBox->SetResult(bOk ? cMessageBox::RESULT_OK : cMessageBox::RESULT_CANCEL);
        g_MessageBoxList.CloseLastBox(0.0f);
    }

    Fonts m_kFonts;
};

TEST_F(ArchiveBoxTest, TheFeeBoxsOkSendsTheMoveTheBoxAskedAbout)
{
    *m_pData->GetTactics().GetRecord(0) = PartyRecord(L"Party", 41, kVirus);
    m_pData->GetInven().SetMoney(5000, false);
    ASSERT_TRUE(m_pArchive->RequestPartyStorageMove(0, 6, nullptr));
    Answer(Contents::kMsgMoveFee, true);
    ExpectNext(3201, test::PayloadBuilder().U32(1).U32(1006).U32(0).Data());
}

TEST_F(ArchiveBoxTest, TheIncubatorBoxesSendTheirRequestsAndTheStopsCancelForgetsTheSlot)
{
    m_pArchive->AssignIncubatorPelko(0, 2);
    ASSERT_TRUE(m_pArchive->PutIncubatorItem(0, 10));
    m_pArchive->RequestIncubatorToggle(0);
    Answer(Contents::kMsgStartIncubation, true);
    ExpectNext(3227, test::PayloadBuilder().U8(0).I32(1002).I32(10).Data());
    EXPECT_TRUE(g_MessageBoxList.IsOpen(Contents::kMsgWaiting));
    g_MessageBoxList.CloseAll(false);
    m_pArchive->ShowInfoTab(); // the staged partner goes back

    m_pArchive->RequestIncubatorToggle(1);
    Answer(Contents::kMsgStopIncubation, false);
    EXPECT_EQ(m_pArchive->GetSrcIncubator(), Contents::kNone);
    ExpectNothingBeforeMarker();
    m_pArchive->RequestIncubatorToggle(1);
    Answer(Contents::kMsgStopIncubation, true);
    ExpectNext(3229, test::PayloadBuilder().U8(1).Data());
    g_MessageBoxList.CloseAll(false);

    m_pArchive->RequestRemoveIncubatorPelko(1);
    Answer(Contents::kMsgRemovePelko, true);
    ExpectNext(3231, test::PayloadBuilder().I32(1).I32(0).Data());
    g_MessageBoxList.CloseAll(false);

    m_pArchive->DropIncubatorPelkoOnStorage(1, 2);
    Answer(Contents::kMsgReplacePelko, true);
    ExpectNext(3231, test::PayloadBuilder().I32(1).I32(1002).Data());
    g_MessageBoxList.CloseAll(false);

    sTACTICS_PAIR kOut;
    kOut.nFirst = 1;
    kOut.nSecond = 0;
    Fire(Contents::EVENT_INCUBATOR_PELKO, &kOut);
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 2);
    m_pArchive->SetSelection(Contents::SELECT_DST_INCUBATOR, 1);
    m_pArchive->DropStoragePelkoOnIncubator();
    Answer(Contents::kMsgAssignPelko, true);
    ExpectNext(3231, test::PayloadBuilder().I32(1).I32(1002).Data());
}

TEST_F(ArchiveBoxTest, TheIncubatorTooltipsAskForTheirTextOrTheItemsTooltip)
{
    cTooltipMng kTooltips;
    kTooltips.Create();
    cTooltip* pTooltip = kTooltips.GetTooltip();
    ASSERT_NE(pTooltip, nullptr);
    m_pArchive->ShowPelkoTooltip(3, 0); // an empty partner place
    EXPECT_TRUE(pTooltip->IsRequested());
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_TEXT);
    ASSERT_TRUE(m_pArchive->PutIncubatorItem(0, 10));
    m_pArchive->ShowPelkoTooltip(4, 0); // a staged item
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), kIncubationItem);
    EXPECT_EQ(pTooltip->GetMinWidth(), 310);
}

} // namespace
} // namespace archive_test
