// The results the server sends during party play: the experience share (the player's tamer and partner
// take their new experience) and the loot roll (notice lines for every roll, then the loot windows'
// notification of who got the item).
#include "client/windows/social/CPartyContents.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/cType.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include "base/StringFormat.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kEvolutionValueMask = 0x3FFFFFF; // the low 26 bits of an evolution slot's first word
// Splits an icon number into a sheet and a place on it: 2345 gives sheet 2, place 345.
constexpr int32_t kIconsPerSheet = 1000;

// The server counts experience in hundredths; the small addend keeps a whole amount whole.
int64_t FromHundredths(uint64_t nRaw)
{
    return static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(nRaw)) * 0.01 + 0.0001);
}

// Lends the string's own buffer to message arguments that want a non-const pointer. The pointer
// lasts only as long as the string, so pass one that outlives the call, never a temporary kept for
// later.
wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

// The length is bounded by the array, so a name that fills szName without a terminator is still
// read correctly.
std::wstring ItemName(const CsItemMng::sINFO& kItem)
{
    constexpr size_t kNameLength = sizeof(kItem.szName) / sizeof(kItem.szName[0]);
    return std::wstring(kItem.szName, wcsnlen(kItem.szName, kNameLength));
}

} // namespace

// The payload is taken as sPARTY_WORDS without a check of its type, so the caller must hand over
// exactly that. The message comes first and needs no characters; each later step stops quietly
// when its object is not there.
void CPartyContents::OnExpShare(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kShare = *static_cast<const net::sPARTY_WORDS*>(pPayload);
    const int64_t nTamerGained = FromHundredths(kShare.nFirst);
    const int64_t nTamerBonus = FromHundredths(kShare.nSecond);
    const int64_t nTamerTotal = FromHundredths(kShare.nThird);
    const int64_t nPartnerGained = FromHundredths(kShare.nFourth);
    const int64_t nPartnerBonus = FromHundredths(kShare.nFifth);
    const int64_t nPartnerTotal = FromHundredths(kShare.nSixth);

    // The message table's number tags read a 32-bit int.
    int32_t aAmount[4] = {static_cast<int32_t>(nTamerGained + nTamerBonus), static_cast<int32_t>(nTamerBonus),
                          static_cast<int32_t>(nPartnerGained + nPartnerBonus), static_cast<int32_t>(nPartnerBonus)};
    if (kShare.nFifth == 0)
        PrintMessageByCode(kMsgExp, Arg(kShare.strName), &aAmount[0], &aAmount[2]);
    else
        PrintMessageByCode(kMsgExpBonus, Arg(kShare.strName), &aAmount[0], &aAmount[1], &aAmount[2], &aAmount[3]);

    if (g_pCharMng == nullptr)
        return;
    if (CTamerUser* pTamer = AsTamerUser(g_pCharMng->GetMyTamer())) {
        // The server's total replaces the old value instead of the gain being added, so the client
        // cannot drift from the server.
        if (CTamerUser::sUSER_STAT* pStat = pTamer->GetUserStat())
            pStat->SetExp(nTamerTotal);
    }
    // The id comes from the server: only an index inside the table and in use reaches an object.
    CPelkoUser* pPartner = AsPelkoUser(g_pCharMng->GetPelko(cType::GetIDXOfUID(kShare.nValue)));
    if (pPartner == nullptr)
        return;
    if (CPelkoUser::sUSER_STAT* pStat = pPartner->GetUserStat())
        pStat->SetExp(nPartnerTotal);
    // A zero value leaves the slot as it is, and without a current evolution entry there is no
    // slot to update.
    if (kShare.nValue2 == 0 || pPartner->GetCurEvolEntry() == nullptr)
        return;
    if (sEVOLUTION_SLOT* pSlot = pPartner->GetCurEvolSlot()) {
        // Unlike the experience amounts, this value is not in hundredths and is stored unscaled.
        const auto nValue = static_cast<uint32_t>(static_cast<double>(kShare.nValue2) + 0.0001);
        // Only the low 26 bits change; the upper six keep what else the word holds. A slot of
        // 0x14000005 given 0x10 becomes 0x14000010. The value is masked too, so an oversized one
        // cannot spill into the upper bits.
        pSlot->nPacked = (pSlot->nPacked & ~kEvolutionValueMask) | (nValue & kEvolutionValueMask);
    }
}

void CPartyContents::OnLootRoll(void* pPayload)
{
    if (pPayload == nullptr || !IsInParty() || g_pItemMng == nullptr)
        return;
    const auto& kLetter = *static_cast<const net::sITEM_LETTER*>(pPayload);
    // One word carries both item and count: the low bits under ID_MASK are the id, and the bits
    // from COUNT_SHIFT up are the count read further down.
    const uint32_t nItemID = kLetter.nItemWord & cItemData::ID_MASK;
    const CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), nItemID);
    if (pItem == nullptr)
        return;
    const std::wstring& strWinner = kLetter.strText;
    const bool bMine = strWinner == OwnTamerName();
    // The player's own slot is already known, so only another member's name is looked up. A winner
    // who is not in the party gives -1, and then not even the roll notices appear.
    const int32_t nSlot = bMine ? m_kInfo.nMySlot : GetSlotByName(strWinner);
    if (nSlot == -1)
        return;

    const std::wstring strItem = ItemName(*pItem);
    sLOOT_INFO kLoot;
    for (const auto& [nRoll, strName] : kLetter.kLines) {
        std::wstring strLine;
        // A translation must keep the three placeholders in this order: name, item, roll.
        FormatW(strLine, TranslateKorToEng(L"%s님이 %s아이템에 대해 %d의 랜덤수가 나왔습니다."), strName.c_str(),
                strItem.c_str(), static_cast<int>(nRoll));
        ContentsStream kNotice;
        kNotice.WriteWString(strLine);
        kNotice.WriteByte(0);
        kNotice.WriteByte(0);
        FireGameEvent(kNoticeEvent, &kNotice);
        // The winner's roll is found by name among the lines; if no line matches, nRoll keeps its
        // initial value.
        if (strName == strWinner)
            kLoot.nRoll = nRoll;
    }
    kLoot.nCount = static_cast<int32_t>(kLetter.nItemWord >> cItemData::COUNT_SHIFT);
    kLoot.nItemID = static_cast<int32_t>(nItemID);
    kLoot.nIconKind = pItem->GetIconNumber() / kIconsPerSheet;
    kLoot.nIconIndex = pItem->GetIconNumber() % kIconsPerSheet;
    kLoot.nSlot = nSlot;
    const NiColor kColor = CDataMng::GetItemColor(pItem);
    kLoot.fRed = kColor.r;
    kLoot.fGreen = kColor.g;
    kLoot.fBlue = kColor.b;
    kLoot.nLootRule = m_kInfo.nLootRule;
    kLoot.nRandom = m_kInfo.nRandom;
    kLoot.nGradeRule = m_kInfo.nGradeRule;
    ContentsStream kStream;
    // The 48 bytes as they lie: twelve 32-bit fields, the colours as their float bits.
    int32_t aFields[sizeof(kLoot) / sizeof(int32_t)];
    std::memcpy(aFields, &kLoot, sizeof(kLoot));
    for (const int32_t nField : aFields)
        kStream.WriteInt(nField);
    // The name follows the fixed fields, so a reader must take all of those first.
    kStream.WriteWString(strItem);
    Notify(bMine ? NOTIFY_MY_LOOT : NOTIFY_MEMBER_LOOT, kStream, &IUIContentObserver<CPartyContents>::Notify);
}
