// The partner enchant window's rules: the stat choice, the grade list and the gain a success brings,
// registering items, the find button and the start button.
#include "client/windows/character/cEnchantTactics.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsTacticsMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CPelko.h"
#include "client/world/playerdata/ItemUseFields.h"

#include "base/StringFormat.h"

namespace {

constexpr const char* kRegisterSound = "System\\interface_person_01.wav";
constexpr int kCloneKeyBase = 5500;  // setting key of a clone: type 55 x 100 + its subtype
constexpr int kIconInventory = 1;

// The partner is the player's creature at index 0; without a character manager the result is null.
CPelko* Partner()
{
    return g_pCharMng != nullptr ? AsPelko(g_pCharMng->GetMyPelko(0)) : nullptr;
}

const CPelko::sENCHANT_STAT* EnchantRecord()
{
    const CPelko* pPartner = Partner();
    return pPartner != nullptr ? pPartner->GetEnchantStat() : nullptr;
}

const CsItemMng::sINFO* ItemRecord(int nIndex)
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nIndex) : nullptr;
}

cItemData* InventorySlot(int nIndex)
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
}

int32_t FindItem(int nType, int nSubType)
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().FindItemByType(nType, nSubType) : cEnchantTactics::kNoIndex;
}

} // namespace

// The -1 for a missing item or record matches neither capsule subtype 1 nor the last two digits of
// a setting key, so callers can compare the result without a null test.
int cEnchantTactics::SubTypeOf(const cItemData* pSlot)
{
    const CsItemMng::sINFO* pRecord = pSlot != nullptr ? cData_Inven::FindItemInfo(pSlot->GetId()) : nullptr;
    return pRecord != nullptr ? ItemUse::SubType(*pRecord) : -1;
}

int32_t cEnchantTactics::StatKind(int nStat)
{
    // The kinds are what the requests carry, and they are not simply index + 1: EV at index 3 is
    // sent as 5. An index out of range, STAT_NONE included, gives 0.
    static const int32_t kKinds[STAT_COUNT] = {1, 2, 3, 5};
    return nStat >= 0 && nStat < STAT_COUNT ? kKinds[nStat] : 0;
}

const wchar_t* cEnchantTactics::StatName(int nStat)
{
    static const wchar_t* const kNames[STAT_COUNT] = {L"AT", L"BL", L"CT", L"EV"};
    return nStat >= 0 && nStat < STAT_COUNT ? kNames[nStat] : L"";
}

// A missing partner or record reads as level 0, the same as a stat that was never raised.
int cEnchantTactics::StatLevel(int nStat)
{
    const CPelko::sENCHANT_STAT* pRecord = EnchantRecord();
    return pRecord != nullptr && nStat >= 0 && nStat < STAT_COUNT ? pRecord->GetLevel(nStat) : 0;
}

int cEnchantTactics::SelectedLevel() const
{
    // With no stat chosen the next level, SelectedLevel() + 1, comes out as 0 and passes a test
    // against kMaxLevel. Code that needs a stat must therefore test for STAT_NONE itself.
    return m_nSelected == STAT_NONE ? -1 : StatLevel(m_nSelected);
}

// Prints the reason for a refusal itself, so callers just stop on false and add no message of
// their own.
bool cEnchantTactics::CanEnchant() const
{
    if (m_nSelected == STAT_NONE) {
        PrintMessageByCode(kMsgNoStat);
        return false;
    }
    const CPelko::sENCHANT_STAT* pRecord = EnchantRecord();
    const int nTotal = pRecord != nullptr ? CharacterRecords::TotalLevel(*pRecord) : 0;
    // Two limits apply: the sum over the stats must still be below kMaxTotal, and the chosen
    // stat's next level must not pass kMaxLevel. At level 15 the next would be 16, which is
    // refused.
    if (nTotal >= kMaxTotal || SelectedLevel() + 1 > kMaxLevel) {
        PrintMessageByCode(kMsgAtLimit);
        return false;
    }
    return true;
}

// Refills m_kGrades with the keys of the settings that cover the target level and returns their
// number. Callers pass the level to be reached, not the present one. The old list is cleared
// before the table is tested, so without a table the list is empty rather than stale.
int cEnchantTactics::BuildGradeList(int nTarget)
{
    m_kGrades.clear();
    if (g_pTacticsMng == nullptr)
        return 0;
    for (const auto& [nKey, pSetting] : g_pTacticsMng->GetStrengthenMap()) {
        // Both ends count: a setting for levels 4 to 6 is listed for the targets 4, 5 and 6.
        if (CharacterRecords::LeastLevel(*pSetting) <= nTarget && nTarget <= CharacterRecords::GreatestLevel(*pSetting))
            m_kGrades.push_back(static_cast<int32_t>(nKey));
    }
    return static_cast<int>(m_kGrades.size());
}

// Chooses the setting whose gain is shown. The first listed grade serves as a preview while no
// clone is registered, and also when the clone's subtype matches none of the grades. The result is
// null when no setting covers the next level.
const CsTacticsMng::sSTRENGTHEN* cEnchantTactics::PickSetting()
{
    BuildGradeList(SelectedLevel() + 1);
    if (m_kGrades.empty() || g_pTacticsMng == nullptr)
        return nullptr;
    int32_t nKey = m_kGrades.front();
    if (m_pClone != nullptr) {
        const int nSubType = SubTypeOf(m_pClone);
        for (const int32_t nGrade : m_kGrades) {
            // The last two digits of a key are the clone's subtype: 5503 % 100 = 3 fits a clone of
            // subtype 3.
            if (nGrade % 100 == nSubType) {
                nKey = nGrade;
                break;
            }
        }
    }
    return g_pTacticsMng->FindStrengthen(nKey);
}

// Writes the range the stat would reach after a success into the gain text. With no stat chosen
// the text stays as it was.
void cEnchantTactics::ShowGain()
{
    if (m_nSelected == STAT_NONE)
        return;
    // A stat already at the top skips PickSetting and takes the same path as one without a
    // setting.
    const CsTacticsMng::sSTRENGTHEN* pSetting = SelectedLevel() + 1 > kMaxLevel ? nullptr : PickSetting();
    if (pSetting == nullptr) {
        // No setting covers the next level either: nothing can be gained.
        m_strGain = TranslateKorToEng(L"강화 불가");
    } else {
        const CPelko::sENCHANT_STAT* pRecord = EnchantRecord();
        const int32_t nValue = pRecord != nullptr ? pRecord->GetValue(m_nSelected) : 0;
        // The bounds are the present value plus the gain, so the text shows the resulting total
        // and not the increase alone.
        const int32_t nLower = nValue + CharacterRecords::LowerGain(*pSetting, m_nSelected);
        const int32_t nUpper = nValue + CharacterRecords::UpperGain(*pSetting, m_nSelected);
        CPelko* pPartner = Partner();
        GameFormula::sPELKO_KEY kKey;
        const CsPelkoMng::sINFO* pCreature = pPartner != nullptr ? pPartner->GetTableInfo() : nullptr;
        kKey.nPelkoId = pCreature != nullptr ? pCreature->nId : 0;
        kKey.nLevel = pPartner != nullptr && pPartner->GetBaseStat() != nullptr ? pPartner->GetBaseStat()->m_nLevel : 0;
        switch (m_nSelected) {
        case STAT_AT: {
            // AT is shown as points: the value is a percentage of the creature's base attack. A
            // bound of 250 with a base of 400 gives 250 / 100.0 * 400 = 1000. The cast drops any
            // fraction.
            const double dBase = static_cast<double>(GameFormula::GetStatBonusC(&kKey) +
                                                     GameFormula::GetAttackGrowth(kKey.nPelkoId, kKey.nLevel));
            FormatW(m_strGain, L" %d ~ %d", static_cast<int32_t>(nLower / 100.0 * dBase),
                    static_cast<int32_t>(nUpper / 100.0 * dBase));
            break;
        }
        case STAT_BL:
            // BL needs no creature base; its value is already the percentage to show.
            FormatW(m_strGain, L"%d%% ~ %d%%", nLower, nUpper);
            break;
        default: {
            // CT and EV are scaled in ten-thousandths of their base: a bound of 150 with a base of
            // 20 gives 150 / 10000.0 * 20 = 0.3, shown as 0.30%.
            const double dBase = static_cast<double>(m_nSelected == STAT_CT ? GameFormula::GetStatBonusB(&kKey)
                                                                            : GameFormula::GetStatBonusA(&kKey));
            FormatW(m_strGain, L"%.2f%% ~ %.2f%%", nLower / 10000.0 * dBase, nUpper / 10000.0 * dBase);
            break;
        }
        }
    }
    if (m_pGain != nullptr)
        m_pGain->SetText(m_strGain.c_str());
}

// Takes a point in window coordinates. A click on the stat already chosen, or outside the four
// areas, changes nothing and merely refreshes the find label, so a registered clone survives it.
void cEnchantTactics::SelectStat(CsPoint kWindowPoint)
{
    for (int i = 0; i < STAT_COUNT; ++i) {
        if (!StatArea(i).PtInRect(kWindowPoint) || i == m_nSelected)
            continue;
        m_nSelected = i;
        // On the reset tab a new stat leaves the registered capsule in place, since a capsule is
        // not tied to a level.
        if (GetTab() == TAB_ENCHANT) {
            // The clone's grade may not fit the new stat's level; the backup disk fits any.
            ForgetClone();
            SetMoney(0);
            ShowGain();
        }
        break;
    }
    UpdateFindLabel();
}

// Registers the disk on the enchant tab or the capsule on the reset tab; both share the one second
// place. The earlier item is forgotten before the new slot is locked, so one second item at most
// is held.
void cEnchantTactics::TakeAsSecond(int nIndex, cItemData* pSlot)
{
    ForgetSecond();
    if (g_pDataMng != nullptr)
        g_pDataMng->LockPos(nIndex);
    m_pSecond = pSlot;
    m_nSecondIndex = nIndex;
}

// Common path for dropped items and for the find button. The pending request is tested first, then
// the slot and its record, then the tab, and finally the item type decides between clone and disk.
void cEnchantTactics::RegisterItem(int nIndex)
{
    const CsItemMng::sINFO* pRecord = ItemRecord(nIndex);
    cItemData* pSlot = InventorySlot(nIndex);
    const int nType = pRecord != nullptr ? ItemUse::Type(*pRecord) : 0;
    if (m_bWaiting != 0) {
        PrintMessageByCode(kMsgBusy);
    } else if (pSlot == nullptr || pRecord == nullptr) {
        PrintMessageByCode(kMsgWrongItem);
    } else if (GetTab() == TAB_RESET) {
        // The sum over the stats is tested here, not the chosen stat, so a capsule can be
        // registered before a stat is picked. OnStartButton tests the chosen stat's own level.
        const CPelko::sENCHANT_STAT* pEnchant = EnchantRecord();
        const int nTotal = pEnchant != nullptr ? CharacterRecords::TotalLevel(*pEnchant) : 0;
        if (nTotal > 0 && nType == kTypeCapsule)
            TakeAsSecond(nIndex, pSlot);
        else
            PrintMessageByCode(nTotal <= 0 ? kMsgNothingToReset : kMsgWrongItem);
    } else if (nType == kTypeClone) {
        // There is no else branch because CanEnchant has already printed why it refused.
        if (CanEnchant()) {
            BuildGradeList(SelectedLevel() + 1);
            const int nSubType = ItemUse::SubType(*pRecord);
            bool bFits = false;
            // The clone fits when its subtype equals the last two digits of a listed key. For a
            // next level covered by 5502 and 5503, subtypes 2 and 3 are accepted.
            for (const int32_t nKey : m_kGrades)
                bFits = bFits || nKey % 100 == nSubType;
            if (bFits) {
                // The shown cost belongs to this clone's own setting, subtype 3 giving 5503, and
                // not to the first listed grade. OnStartButton compares the player's money with
                // the shown cost.
                const CsTacticsMng::sSTRENGTHEN* pSetting =
                    g_pTacticsMng != nullptr ? g_pTacticsMng->FindStrengthen(kCloneKeyBase + nSubType) : nullptr;
                SetMoney(pSetting != nullptr ? CharacterRecords::MoneyCost(*pSetting) : 0);
                ForgetClone();
                if (g_pDataMng != nullptr)
                    g_pDataMng->LockPos(nIndex);
                m_pClone = pSlot;
                m_nCloneIndex = nIndex;
                UpdateFindLabel();
                // This has to follow the assignment of m_pClone, which PickSetting reads to choose
                // the clone's grade over the preview.
                ShowGain();
            } else {
                PrintMessageByCode(kMsgGradeUnfit);
            }
        }
    } else if (nType == kTypeDisk) {
        TakeAsSecond(nIndex, pSlot);
    } else {
        PrintMessageByCode(kMsgWrongItem);
    }
    // The sound follows refusals as well as registrations, since every branch above ends here.
    PlayInterfaceSoundFile(kRegisterSound);
}

// Icons that do not come from the inventory are left to others by returning false. An inventory
// icon counts as handled wherever it lands: outside the item areas nothing is registered, but the
// cursor still lets go of it.
bool cEnchantTactics::OnDropIcon(int nKind, int nId, int /*nCount*/)
{
    if (nKind != kIconInventory)
        return false;
    const CsPoint kPoint = CursorInWindow();
    if (GetTab() == TAB_RESET) {
        if (CapsuleArea().PtInRect(kPoint))
            RegisterItem(nId);
    } else if (CloneArea().PtInRect(kPoint) || SecondArea().PtInRect(kPoint)) {
        // Where it lands does not matter: the item's type decides what it becomes.
        RegisterItem(nId);
    }
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

// Each press fills the next free place: on the enchant tab first a clone, then a disk. The item
// found goes through RegisterItem, so it passes the same checks as a dropped one.
void cEnchantTactics::AutoRegister()
{
    if (m_bWaiting != 0) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (GetTab() == TAB_RESET) {
        int32_t nFound = kNoIndex;
        if (m_pSecond != nullptr) {
            // Toggles between the two kinds of capsule.
            nFound = FindItem(kTypeCapsule, SubTypeOf(m_pSecond) == 1 ? 2 : 1);
            if (nFound != kNoIndex)
                RegisterItem(nFound);
            return;
        }
        // Subtype 1, which lowers a stat by one level, is preferred; subtype 2 is tried when there
        // is none.
        nFound = FindItem(kTypeCapsule, 1);
        if (nFound == kNoIndex)
            nFound = FindItem(kTypeCapsule, 2);
        if (nFound == kNoIndex)
            PrintMessageByCode(kMsgNoCapsuleFound);
        else
            RegisterItem(nFound);
        return;
    }
    if (m_pClone != nullptr && m_pSecond != nullptr)
        return;
    if (m_pClone != nullptr) {
        // The disk is optional, so finding none is passed over without a message.
        const int32_t nFound = FindItem(kTypeDisk, 0);
        if (nFound != kNoIndex)
            RegisterItem(nFound);
        return;
    }
    if (!CanEnchant())
        return;
    BuildGradeList(SelectedLevel() + 1);
    // RegisterItem calls BuildGradeList, which clears m_kGrades. The loop walks a copy so that its
    // range is not changed underneath it.
    const std::vector<int32_t> kGrades = m_kGrades;
    for (const int32_t nKey : kGrades) {
        // A key splits back into the item to look for: 5503 is type 55, subtype 3. The first grade
        // in list order that the inventory holds is taken.
        const int32_t nFound = FindItem(nKey / 100, nKey % 100);
        if (nFound != kNoIndex) {
            RegisterItem(nFound);
            return;
        }
    }
    PrintMessageByCode(kMsgNoClone);
}

// Checks the choice and sends nothing itself. The reset tab ends by printing the message for the
// capsule's kind, with the stat's name; the enchant tab ends by starting the card scene.
void cEnchantTactics::OnStartButton()
{
    if (m_nSelected == STAT_NONE) {
        PrintMessageByCode(kMsgNoStat);
        return;
    }
    if (GetTab() == TAB_RESET) {
        if (SelectedLevel() == 0)
            PrintMessageByCode(kMsgNothingToReset);
        else if (m_pSecond == nullptr)
            PrintMessageByCode(kMsgNoCapsule);
        else
            PrintMessageByCode(SubTypeOf(m_pSecond) == 1 ? kMsgResetOne : kMsgResetAll,
                               const_cast<wchar_t*>(StatName(m_nSelected)));
        return;
    }
    // A stat at level 15 cannot rise: the card scene does not start for it.
    if (SelectedLevel() + 1 > kMaxLevel) {
        PrintMessageByCode(kMsgAtLimit);
        return;
    }
    if (m_pClone == nullptr) {
        PrintMessageByCode(kMsgNoCloneStart);
        return;
    }
    const int64_t nMoney = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetMoney().GetTotal() : 0;
    // Money equal to the cost is enough. Without player data the money counts as 0, so any cost
    // above 0 is refused.
    if (nMoney < GetShownCost()) {
        PrintMessageByCode(kMsgNoMoney);
        return;
    }
    if (g_pKestCenter != nullptr)
        g_pKestCenter->StartShuffle();
}
