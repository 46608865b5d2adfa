// The incubator window's modes (with or without an egg), its labels and chance line, the button actions
// and registering inventory items.
#include "client/windows/character/cMakeTactics.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/sMONEY.h"

#include "base/CsMessage.h"

#include <windows.h>

#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr wchar_t kUnhatchable[] = L"현재는 부화 할 수 없는 용병알입니다.";
// Indexed by the chance result the contents hold: 0 reads "-4%", 3 reads "-1%" and 4 reads "+1%".
// There is no entry for zero change, so reordering or inserting a text shifts what the player is
// told.
constexpr const wchar_t* kChanceTexts[] = {L"-4%", L"-3%", L"-2%", L"-1%", L"+1%", L"+2%", L"+3%", L"+4%"};
constexpr int kChanceFontSize = 11;
constexpr float kChanceColour[3] = {0.98f, 0.1f, 0.1f};
constexpr int kNamingSubID = 0;

// Without the data manager this answers false, so returning an egg or disk is refused as if the
// bag were full.
bool HasEmptySlot()
{
    return g_pDataMng != nullptr && g_pDataMng->GetInven().CountEmptySlots() > 0;
}

void Enable(cButton* pButton, bool bEnable)
{
    if (pButton != nullptr)
        pButton->SetEnable(bEnable);
}

// The control's name changes only when pcName is given; otherwise the name from the previous mode
// stays on the button.
void Label(cButton* pButton, const wchar_t* szKorean, const char* pcName = nullptr)
{
    if (pButton == nullptr)
        return;
    pButton->SetText(TranslateKorToEng(szKorean));
    if (pcName != nullptr)
        pButton->SetName(pcName);
}

} // namespace

// --- modes ---

void cMakeTactics::Refresh()
{
    // Rebuilds the window from the contents: gauge first, without a move, then the egg or no-egg
    // mode, then the disk label, which does not depend on an egg. The chance line comes last
    // because EnterNoEggMode clears it.
    if (m_kContents == nullptr)
        return;
    m_kGauge.Jump(static_cast<int32_t>(m_kContents->GetEggLevel()));
    if (m_kContents->GetEggRecord()->m_nType != 0)
        EnterEggMode();
    else
        EnterNoEggMode();
    SetBackupLabel(m_kContents->GetBackupItem() != 0);
    if (m_kContents->GetEggItem() != 0)
        RefreshChance();
}

void cMakeTactics::EnterEggMode()
{
    m_bNoEggMode = 0;
    Label(m_pData, L"DATA 입력");
    const int32_t nLevel = static_cast<int32_t>(m_kContents->GetEggLevel());
    // At level 0 the egg can still go back to the bag; from level 1 on the same button asks to
    // discard it instead.
    SetCancelMode(nLevel == 0);
    Enable(m_pReceive, nLevel >= kReceiveLevel);
    Enable(m_pGrade, true);
    m_kContents->SetGrade(0);
    m_kContents->SetGradeCount(0);
    // The grade count is still 0 here, so the label starts again at grade 0; the loop below then
    // fills in the count.
    RelabelData();
    if (const CsTacticsMng::sOVREL_EVO* pEgg = m_kContents->GetEggTable()) {
        // Stages count up to the first whose maximum level is 0. Maximum levels 3, 4, 0 give a
        // grade count of 2 and a top level of 4. With no table the count stays 0 and the top level
        // keeps its old value.
        for (int i = 0; i < HudRecords::kEggStages && HudRecords::StageMaxLevel(*pEgg, i) != 0; ++i) {
            m_kContents->SetGradeCount(i + 1);
            m_kContents->SetTopLevel(HudRecords::StageMaxLevel(*pEgg, i));
        }
    }
}

void cMakeTactics::EnterNoEggMode()
{
    Label(m_pData, L"자동등록", "RegistItem");
    m_bNoEggMode = 1;
    // Cancel mode without an egg item makes the remove button close the window.
    SetCancelMode(true);
    Enable(m_pReceive, false);
    Enable(m_pGrade, false);
    Enable(m_pChance, false);
    m_kChanceText.Delete();
}

void cMakeTactics::SetCancelMode(bool bCancel)
{
    m_bCancelMode = bCancel ? 1 : 0;
    if (bCancel)
        Label(m_pRemove, L"취소", "TacticeCancel");
    else
        Label(m_pRemove, L"제거", "ItemRemove");
}

void cMakeTactics::SetBackupLabel(bool bRegistered)
{
    // This flag, not the stored item, decides whether the backup button registers or returns a
    // disk, and whether GetBackupDisk reports one.
    m_bBackupRegistered = bRegistered ? 1 : 0;
    Label(m_pBackup, bRegistered ? L"등록 취소" : L"백업디스크 등록");
}

void cMakeTactics::RelabelData()
{
    if (m_kContents == nullptr)
        return;
    // Wraps the selection after OnGradeButton steps it: grade 2 with a count of 2 goes back to 0.
    // A count of 0 also forces grade 0.
    if (m_kContents->GetGrade() >= m_kContents->GetGradeCount())
        m_kContents->SetGrade(0);
    // Only two names exist, so every grade other than 0 shows the second one.
    const std::wstring strGrade = TranslateKorToEng(m_kContents->GetGrade() == 0 ? L"하급" : L"중급");
    const std::wstring strData = TranslateKorToEng(L"DATA 입력");
    wchar_t szLabel[128] = {};
    std::swprintf(szLabel, std::size(szLabel), L"%ls %ls", strGrade.c_str(), strData.c_str());
    if (m_pData != nullptr) {
        m_pData->SetText(szLabel);
        m_pData->SetName("InsertDataBtn");
    }
}

void cMakeTactics::RefreshChance()
{
    m_kChanceText.Delete();
    if (m_kContents == nullptr)
        return;
    const bool bBelowTop = m_kContents->GetEggLevel() < static_cast<uint32_t>(kChanceBelowLevel);
    // The line shows only after a game and below level 4: level 3 still shows it, level 4 does
    // not.
    if (m_kContents->GetChancePlayed() == 1 && bBelowTop) {
        const uint16_t nResult = m_kContents->GetChanceResult();
        cText::sTEXTINFO kInfo;
        kInfo.Init(CFont::GetSecondFont(), kChanceFontSize, kChanceColour[0], kChanceColour[1], kChanceColour[2]);
        kInfo.uAlign = cText::ALIGN_CENTER;
        // A result of 8 or more lies outside the table and gives an empty text.
        kInfo.SetText(nResult < std::size(kChanceTexts) ? kChanceTexts[nResult] : L"");
        auto* pLine = new cString;
        pLine->AddText(&kInfo);
        m_kChanceText.AddTail(pLine);
    }
    // Whether an egg is present is not checked here, so callers test for one or disable the button
    // afterwards.
    Enable(m_pChance, m_kContents->GetChancePlayed() == 0 && bBelowTop);
}

void cMakeTactics::LockButtons()
{
    for (cButton* pButton : {m_pData, m_pRemove, m_pReceive, m_pGrade, m_pBackup})
        Enable(pButton, false);
    if (m_kContents != nullptr)
        m_kContents->SetChancePlayed(0);
    // With the played flag just cleared this removes the result line, but below level 4 it also
    // enables the chance button, so the disabling that follows must stay last.
    RefreshChance();
    Enable(m_pChance, false);
}

void cMakeTactics::UnlockButtons()
{
    // The chance button is not restored here; it keeps its state until RefreshChance or a mode
    // change.
    Enable(m_pData, true);
    Enable(m_pRemove, true);
    Enable(m_pBackup, true);
    // A broken egg left the window without one: receiving and grades stay off until the next egg.
    const bool bEgg = m_bNoEggMode == 0 && m_kContents != nullptr;
    Enable(m_pReceive, bEgg && m_kContents->GetEggLevel() >= static_cast<uint32_t>(kReceiveLevel));
    Enable(m_pGrade, bEgg);
}

// --- the buttons ---

void cMakeTactics::OnDataButton()
{
    if (m_kContents == nullptr)
        return;
    if (m_bNoEggMode != 0) {
        if (m_pData != nullptr && !m_pData->IsEnable()) {
            PrintMessageByCode(kMsgBusy);
            return;
        }
        // The search position stands one past the egg found, hence the minus 1: position 6 means
        // inventory index 5.
        if (m_kContents->FindNextEgg())
            PlaceEggFrom(m_kContents->GetEggSearchPos() - 1);
        return;
    }
    // A true CheckInsertData or a false CheckConfirmLevel ends the click here, with nothing sent.
    if (m_kContents->CheckInsertData() || !m_kContents->CheckConfirmLevel())
        return;
    // The disk record is cleared only once the insertion went out, so a failed send leaves the
    // disk registered.
    if (SendInsertData())
        ConsumeBackupDisk();
}

void cMakeTactics::OnGradeButton()
{
    if (m_kContents == nullptr)
        return;
    m_kContents->NextGrade();
    RelabelData();
}

void cMakeTactics::OnBackupButton()
{
    if (m_kContents == nullptr)
        return;
    if (m_bBackupRegistered == 0) {
        if (m_kContents->FindNextBackupDisk())
            PlaceBackupFrom(m_kContents->GetBackupSearchPos() - 1);
        return;
    }
    if (m_kContents->GetBackupItem() == 0) {
        Close(true);
        return;
    }
    // The slot is checked before the request, since the returned disk needs a place in the bag.
    if (!HasEmptySlot()) {
        PrintMessageByCode(kMsgInventoryFull);
        return;
    }
    // When the return fails, the label and flag stay as they were, so the button still offers to
    // cancel.
    if (!m_kContents->ReturnBackupDisk(GetNpcID()))
        return;
    PlayModelAnim(ANI_EMPTY);
    SetBackupLabel(false);
}

void cMakeTactics::OnRemoveButton()
{
    if (m_kContents == nullptr)
        return;
    // Past level 0 nothing is removed here; the OK of the box leads to DiscardEgg.
    if (m_bCancelMode == 0) {
        PrintMessageByCode(kMsgRemoveEgg);
        return;
    }
    if (m_kContents->GetEggItem() == 0) {
        Close(true);
        return;
    }
    if (!HasEmptySlot()) {
        PrintMessageByCode(kMsgInventoryFull);
        return;
    }
    if (!m_kContents->ReturnEgg(GetNpcID()))
        return;
    PlayModelAnim(ANI_EMPTY);
    m_kContents->SetChancePlayed(0);
    m_kGauge.Jump(0);
    EnterNoEggMode();
}

void cMakeTactics::DiscardEgg(bool bSend)
{
    if (m_kContents == nullptr)
        return;
    if (m_kContents->IsTutorialRunning()) {
        PrintMessageByCode(kMsgTutorialRuns);
        return;
    }
    // Without bSend no request goes out and the gauge, animation and chance flag are left alone;
    // only the record is cleared and the mode changed.
    if (bSend) {
        if (!m_kContents->RemoveEgg(GetNpcID()))
            return;
        m_kGauge.Jump(0);
        PlayModelAnim(ANI_EMPTY);
        m_kContents->SetChancePlayed(0);
        RefreshChance();
    }
    m_kContents->ClearEggRecord();
    // Must follow RefreshChance, which may have enabled the chance button for an egg that is gone;
    // this disables it again.
    EnterNoEggMode();
}

void cMakeTactics::OnReceiveButton()
{
    if (m_kContents == nullptr)
        return;
    if (m_kContents->GetEggTable() == nullptr) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(kUnhatchable));
        return;
    }
    // The partner needs a free record, so this is checked before a name is asked for.
    if (g_pDataMng == nullptr || g_pDataMng->GetTactics().FindFreeRecord() == nullptr) {
        PrintMessageByCode(kMsgNoMercenaryPlace);
        return;
    }
    const CsPoint kAt = m_pReceive != nullptr ? m_pReceive->GetClient() : GetRootClient();
    // Only opens the naming dialog beside the button; the entered name comes back through
    // StartHatching.
    cCreateName::NewInstance(kWindowType, kNamingSubID, kAt.x, kAt.y);
}

void cMakeTactics::OnChanceButton()
{
    if (m_kContents == nullptr)
        return;
    const uint32_t nLevel = m_kContents->GetEggLevel();
    const CsTacticsMng::sOVREL_EVO* pEgg = m_kContents->GetEggTable();
    const int32_t nLeast = pEgg != nullptr ? HudRecords::StageConfirmLevel(*pEgg, 0) : 0;
    // A confirm level of 0, or no table, sets no lower limit. With a confirm level of 2, an egg at
    // level 1 is refused.
    if (nLeast != 0 && static_cast<int32_t>(nLevel) < nLeast) {
        PrintMessageByCode(kMsgChanceTooEarly);
        return;
    }
    // The player stands still while the box asks.
    ICharacters& kSeam = GetCharacters();
    if (CsC_AvObject* pTamer = kSeam.GetPlayerTamer())
        pTamer->DeletePath();
    if (CsC_AvObject* pPartner = g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr)
        pPartner->DeletePath();
    sMONEY kCost{};
    kCost.Set(static_cast<uint64_t>(MakeTacticsContents::ChanceCost(nLevel)));
    // The box shows the price for the current level; the game itself is not played here.
    PrintMessageByCode(kMsgChanceCost, &kCost);
}

// --- registering items ---

void cMakeTactics::PlaceEggFrom(int32_t nIndex)
{
    // Reads m_kContents without a null test, so callers check it first. Any result but PLACE_SENT
    // leaves the window unchanged.
    if (m_kContents->PlaceEgg(nIndex, GetNpcID()) != MakeTacticsContents::PLACE_SENT)
        return;
    PlayModelAnim(ANI_PLACED);
    EnterEggMode();
    // Cleared before RefreshChance so that the last egg's result line goes and the new egg can
    // play.
    m_kContents->SetChancePlayed(0);
    if (m_kContents->GetEggItem() != 0)
        RefreshChance();
}

void cMakeTactics::PlaceBackupFrom(int32_t nIndex)
{
    if (m_kContents->PlaceBackupDisk(nIndex, GetNpcID()) != MakeTacticsContents::PLACE_SENT)
        return;
    PlayModelAnim(ANI_PLACED);
    SetBackupLabel(true);
}

void cMakeTactics::RegisterItem(int32_t nIndex)
{
    if (m_kContents == nullptr)
        return;
    // The disabled data button doubles as the busy sign, because LockButtons switches it off while
    // a result plays.
    if (m_pData != nullptr && !m_pData->IsEnable()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    const int32_t nType = m_kContents->ClassifyItem(nIndex);
    // Items of any other type are ignored without a message.
    if (nType == MakeTacticsContents::kEggType)
        PlaceEggFrom(nIndex);
    else if (nType == MakeTacticsContents::kBackupType)
        PlaceBackupFrom(nIndex);
}

void cMakeTactics::ConsumeBackupDisk()
{
    // The used disk's record is dropped without going back to the bag, unlike in OnBackupButton.
    if (m_kContents != nullptr)
        m_kContents->ClearBackupRecord();
    SetBackupLabel(false);
}

void cMakeTactics::ResetBackupButton()
{
    SetBackupLabel(false);
}

int32_t cMakeTactics::GetBackupItem() const
{
    return m_kContents != nullptr ? m_kContents->GetBackupItem() : 0;
}

uint32_t cMakeTactics::GetBackupDisk() const
{
    // Gives 0 while the flag is off, even if the contents still hold a disk item.
    return m_bBackupRegistered != 0 ? static_cast<uint32_t>(GetBackupItem()) : 0;
}

cItemData* cMakeTactics::GetEggRecord() const
{
    return m_kContents != nullptr ? m_kContents->GetEggRecord() : nullptr;
}
