// The partner enchant window's requests and the server's answers to them.
#include "client/windows/character/cEnchantTactics.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"

#include "base/StringFormat.h"

namespace {

// The setting keyed by the clone's item type x 100 + subtype, or null.
const CsTacticsMng::sSTRENGTHEN* CloneSetting(const cItemData* pClone)
{
    // A null clone and an item id without a table record both end in a null setting, so callers
    // need a single test.
    const CsItemMng::sINFO* pRecord = pClone != nullptr ? cData_Inven::FindItemInfo(pClone->GetId()) : nullptr;
    if (pRecord == nullptr || g_pTacticsMng == nullptr)
        return nullptr;
    // A clone of type 55 and subtype 3 looks up key 55 * 100 + 3 = 5503.
    return g_pTacticsMng->FindStrengthen(ItemUse::Type(*pRecord) * 100 + ItemUse::SubType(*pRecord));
}

} // namespace

// Returns false, with no message, while an answer is pending or when no clone is registered. The
// wait flag blocks a second request until ApplyEnchantResult clears it and enables the window
// again. The second item's index goes out as it stands, with no test of m_pSecond, because the
// disk is optional.
bool cEnchantTactics::SendEnchantRequest()
{
    if (m_bWaiting != 0 || m_pClone == nullptr)
        return false;
    m_bWaiting = 1;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendEnchant_1075(StatKind(m_nSelected), m_nCloneIndex, static_cast<uint32_t>(m_nSecondIndex));
    SetEnableWindow(false);
    return true;
}

// Unlike SendEnchantRequest, this tells the player when an answer is still pending. It does not
// look at m_pSecond, so a capsule has to be registered before the call. ApplyResetResult ends the
// wait.
void cEnchantTactics::SendResetRequest()
{
    if (m_bWaiting != 0) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    m_bWaiting = 1;
    if (net::g_pGame != nullptr) {
        const uint32_t nKind = static_cast<uint32_t>(StatKind(m_nSelected));
        const uint32_t nCapsule = static_cast<uint32_t>(m_nSecondIndex);
        net::g_pGame->SendEnchant_1083(&nKind, &nCapsule);
    }
    SetEnableWindow(false);
}

void cEnchantTactics::TakeOne(int32_t nIndex)
{
    cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    // The count test keeps an empty stack from being lowered below zero.
    if (pSlot != nullptr && pSlot->GetCount() > 0)
        pSlot->DecreaseCount(1);
}

void cEnchantTactics::ApplyEnchantResult()
{
    SetEnableWindow(true);
    m_bWaiting = 0;
    SetMoney(0);
    // Every answer, a refusal or a failure too, takes the clone, the disk and the money.
    if (const CsTacticsMng::sSTRENGTHEN* pSetting = CloneSetting(m_pClone); pSetting != nullptr && g_pDataMng != nullptr)
        g_pDataMng->GetInven().SubMoney(static_cast<uint64_t>(CharacterRecords::MoneyCost(*pSetting)));
    // The indexes are copied while the registrations still stand, because the slots are used after
    // both items have been forgotten. The cost above is likewise read from m_pClone before
    // ForgetClone. kNoIndex marks an item that was not registered.
    const int32_t nClone = m_pClone != nullptr ? m_nCloneIndex : kNoIndex;
    const int32_t nSecond = m_pSecond != nullptr ? m_nSecondIndex : kNoIndex;
    ForgetClone();
    ForgetSecond();
    if (nClone != kNoIndex)
        TakeOne(nClone);
    if (nSecond != kNoIndex)
        TakeOne(nSecond);
    UpdateFindLabel();
}

// The message is built first because it depends on the capsule's subtype, which is out of reach
// once ForgetSecond has run. Without a capsule SubTypeOf gives -1, which leads to the message for
// a full reset.
void cEnchantTactics::ApplyResetResult()
{
    const wchar_t* pName = StatName(m_nSelected);
    if (SubTypeOf(m_pSecond) == 1) {
        // The level read here counts as the one before the reset: a stat read at level 5 is
        // reported as 5 -> 4.
        const int nLevel = SelectedLevel();
        std::wstring strText;
        FormatW(strText, TranslateKorToEng(L"%s (%d단계 -> %d단계)"), pName, nLevel, nLevel - 1);
        PrintMessageByCode(kMsgResetOneDone, strText.data());
    } else {
        PrintMessageByCode(kMsgResetAllDone, const_cast<wchar_t*>(pName));
    }
    SetEnableWindow(true);
    m_bWaiting = 0;
    const int32_t nCapsule = m_pSecond != nullptr ? m_nSecondIndex : kNoIndex;
    ForgetSecond();
    if (nCapsule != kNoIndex)
        TakeOne(nCapsule);
    UpdateFindLabel();
}
