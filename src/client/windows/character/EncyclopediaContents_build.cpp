// The encyclopedia model built from the tables (entries, groups, name ranks, decks) and its grade rules.
#include "client/windows/character/EncyclopediaContents.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/character/CharacterRecords.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The initial groups in key order; the labels of the last two are shown as they are.
struct sGROUP
{
    // Acts as an exclusive upper bound: a name joins the first key that sorts after its first
    // character, so D takes the characters below D.
    const wchar_t* szKey;
    const wchar_t* szLabel;
    bool bTranslated;
};
constexpr sGROUP kGroups[] = {
    {L"D", L"ㄱ~ㄴ", true}, {L"G", L"ㄷ~ㄹ", true}, {L"J", L"ㅁ~ㅂ", true},
    {L"M", L"ㅅ~ㅇ", true}, {L"P", L"ㅈ~ㅊ", true}, {L"S", L"ㅋ~ㅌ", true},
    {L"V", L"ㅍ~ㅎ", true}, {L"Y", L"V~X", false}, {L"Z", L"Y~Z", false},
};
// BuildEntry falls back to group kGroupCount - 1, so the count has to follow the table.
static_assert(std::size(kGroups) == EncyclopediaContents::kGroupCount);

constexpr const char* kMissingIcon = "Inventory\\Block.tga";
constexpr int kIconSize = 32;
constexpr int kIconPitch = 52;
constexpr int kIconsPerLine = 5;

// The evolution icon of a creature, or the block picture when the creature or its model is not in the
// tables.
std::string IconOf(int32_t nCreatureID)
{
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nCreatureID)) : nullptr;
    if (pCreature == nullptr || g_pModelTable == nullptr || !g_pModelTable->HasModel(pCreature->nModelId))
        return kMissingIcon;
    return g_pModelTable->GetEvoIconPath(pCreature->nModelId);
}

// The display name: the part after the first ": " that comes after the first character.
std::wstring DisplayName(const std::wstring& strName)
{
    // The search starts at 1, so a leading separator is kept: "A: Bcd" gives "Bcd", while ": Bcd"
    // stays whole.
    const size_t nSeparator = strName.size() > 1 ? strName.find(L": ", 1) : std::wstring::npos;
    return nSeparator != std::wstring::npos ? strName.substr(nSeparator + 2) : strName;
}

} // namespace

// --- building ---

void EncyclopediaContents::BuildGroups()
{
    m_mapGroup.clear();
    for (const sGROUP& kGroup : kGroups)
        m_mapGroup[kGroup.szKey] = kGroup.bTranslated ? TranslateKorToEng(kGroup.szLabel) : kGroup.szLabel;
}

// Fills one entry from its family's tree. m_mapGroup has to be built before this runs, because the
// group number is found by walking it; the name rank is left to RankNames.
void EncyclopediaContents::BuildEntry(int32_t nFamilyID, const CsEvolutionMng::sEVO_INFO& kTree,
                                      sBOOK_INFO& kEntry) const
{
    kEntry.nFamilyID = nFamilyID;
    // i counts the filled slots while j is the slot position, so the icons close up over disabled
    // slots without a gap.
    int i = 0;
    for (int j = 0; j < sBOOK_INFO::kSlotCount; ++j) {
        sBOOK_SLOT& kSlot = kEntry.aSlot[static_cast<size_t>(j)];
        const CsEvolutionMng::sEVO_SLOT* pRecord = kTree.FindSlotByTarget(j);
        if (pRecord == nullptr || !pRecord->IsEnabled()) {
            kSlot = sBOOK_SLOT{};
            continue;
        }
        kSlot.nCreatureID = pRecord->nCreatureID;
        kSlot.nSlotNumber = static_cast<uint16_t>(pRecord->nSlotNumber);
        kSlot.nState = sBOOK_SLOT::STATE_CLOSED;
        // Five icons on the first line of a row, the rest on the second.
        kSlot.nIconLeft = i < kIconsPerLine ? i * kIconPitch + 10 : i * kIconPitch - 250;
        kSlot.nIconTop = i < kIconsPerLine ? 9 : 66;
        // The fifth icon spans 218 to 250, which fits a byte, so a larger pitch or size can
        // overflow these casts. The sixth (i = 5) starts the second line at 5 * 52 - 250 = 10.
        kSlot.nIconRight = static_cast<uint8_t>(kSlot.nIconLeft + kIconSize);
        kSlot.nIconBottom = static_cast<uint8_t>(kSlot.nIconTop + kIconSize);
        kSlot.strIcon = IconOf(pRecord->nCreatureID);
        ++i;
    }
    kEntry.nSlotCount = static_cast<uint8_t>(i);
    const CsTacticsMng::sEXPLAIN* pExplain = g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(nFamilyID) : nullptr;
    // A family without a tactics record still becomes an entry, with an empty name.
    kEntry.strName = pExplain != nullptr ? pExplain->szName : L"";
    const std::wstring strDisplay = DisplayName(kEntry.strName);
    // An empty name yields a string of one null character, which sorts below D and lands in group
    // 0.
    const std::wstring strFirst(1, strDisplay.empty() ? L'\0' : strDisplay[0]);
    // The default serves characters that no key lies above, such as Z itself. E passes D, stops at
    // G and gets group 1; D also gets 1 because the comparison is strict.
    kEntry.nGroup = kGroupCount - 1;
    int nIndex = 0;
    for (const auto& [strKey, strLabel] : m_mapGroup) {
        if (strKey > strFirst) {
            kEntry.nGroup = static_cast<uint8_t>(nIndex);
            break;
        }
        ++nIndex;
    }
}

// Ranks start at 0 and compare the full stored names, including the part DisplayName cuts off.
// This has to run after the last entry is added, since one more name can shift the ranks behind
// it.
void EncyclopediaContents::RankNames()
{
    // Name order (UTF-16 code units), equal names by family id: the rank is the place in that order.
    std::vector<std::pair<std::wstring, int32_t>> kOrder;
    kOrder.reserve(m_mapBook.size());
    for (const auto& [nID, pEntry] : m_mapBook)
        kOrder.emplace_back(pEntry->strName, nID);
    std::sort(kOrder.begin(), kOrder.end());
    for (size_t nRank = 0; nRank < kOrder.size(); ++nRank)
        m_mapBook[kOrder[nRank].second]->nNameRank = static_cast<uint32_t>(nRank);
}

// A filled book ends the call at once. If the evolution tables are absent the book stays empty, so
// a later call tries again.
void EncyclopediaContents::BuildBookInfo()
{
    if (!m_mapBook.empty())
        return;
    BuildGroups();
    if (g_pEvolutionMng != nullptr) {
        for (const auto& [nFamilyID, pTree] : g_pEvolutionMng->GetTreeMap()) {
            if (pTree == nullptr)
                continue;  // an id asked for that has no tree
            auto pEntry = std::make_unique<sBOOK_INFO>();
            BuildEntry(nFamilyID, *pTree, *pEntry);
            m_mapBook[nFamilyID] = std::move(pEntry);
        }
    }
    RankNames();
    m_nUseDeck = kNoDeck;
}

// Decks are built once and retried while none exist. Members come from the composition sheet, the
// name and effects from the information sheet, and the two are joined by position, not by id.
void EncyclopediaContents::BuildDeckInfo()
{
    if (!m_mapDeck.empty() || g_pPelkoMng == nullptr)
        return;
    // The information sheet and the composition sheet list the same decks in the same order.
    const auto& kInfoMap = g_pPelkoMng->GetBookDeckMap();
    const auto& kCompositionMap = g_pPelkoMng->GetCompositionDeckMap();
    auto itInfo = kInfoMap.begin();
    auto itComposition = kCompositionMap.begin();
    // The walk stops at the shorter sheet, so a surplus record on either side makes no deck.
    for (; itInfo != kInfoMap.end() && itComposition != kCompositionMap.end(); ++itInfo, ++itComposition) {
        const CsPelkoMng::sBOOK_DECK& kInfo = *itInfo->second;
        const CsPelkoMng::sCOMPOSITION_DECK& kComposition = *itComposition->second;
        auto pDeck = std::make_unique<sDECK_INFO>();
        pDeck->nID = kComposition.nId;
        int nDistinct = 0;
        for (const CsPelkoMng::sCOMPOSITION& kRecord : kComposition.vecEntry) {
            sDECK_MEMBER kMember;
            kMember.nFamilyID = CharacterRecords::MemberFamily(kRecord);
            kMember.nSecond = CharacterRecords::MemberSecond(kRecord);
            kMember.nCreatureID = CharacterRecords::MemberCreature(kRecord);
            // Marks the first member with a given creature: creatures 7, 9, 7 give 1, 1, 0 and a
            // distinct count of 2. The test runs before the push, or each member would find
            // itself.
            kMember.bDistinct = std::none_of(pDeck->vecMember.begin(), pDeck->vecMember.end(),
                                             [&kMember](const sDECK_MEMBER& kEarlier) {
                                                 return kEarlier.nCreatureID == kMember.nCreatureID;
                                             })
                                    ? 1
                                    : 0;
            kMember.strIcon = IconOf(kMember.nCreatureID);
            nDistinct += kMember.bDistinct;
            pDeck->vecMember.push_back(std::move(kMember));
        }
        pDeck->nDistinctCount = static_cast<uint8_t>(nDistinct);
        for (int k = 0; k < sDECK_INFO::kEffectCount; ++k) {
            const auto i = static_cast<size_t>(k);
            pDeck->anActivation[i] = CharacterRecords::DeckActivation(kInfo, k);
            pDeck->anTrigger[i] = CharacterRecords::DeckTrigger(kInfo, k);
            pDeck->anEffect[i] = CharacterRecords::DeckEffectKind(kInfo, k);
            pDeck->anValue[i] = CharacterRecords::DeckEffectValue(kInfo, k);
            pDeck->anChance[i] = CharacterRecords::DeckChance(kInfo, k);
            pDeck->anDuration[i] = CharacterRecords::DeckDuration(kInfo, k);
        }
        pDeck->strName = kInfo.szName;
        // The key is the composition's id, so a repeated id replaces the earlier deck.
        m_mapDeck[pDeck->nID] = std::move(pDeck);
    }
}

// --- the rules ---

int EncyclopediaContents::GetEnchantGrade(int nAT, int nCT, int nBL, int nEV)
{
    std::array<int, 4> anValue = {nAT, nCT, nBL, nEV};
    std::sort(anValue.begin(), anValue.end(), std::greater<int>());
    // The second highest value decides, so one high stat alone earns nothing: 15, 3, 2, 0 is grade
    // 0, while 15, 12, 0, 0 is grade 4.
    const int nSecond = anValue[1];
    if (nSecond >= 12)
        return 4;
    if (nSecond >= 10)
        return 3;
    if (nSecond >= 7)
        return 2;
    if (nSecond >= 4)
        return 1;
    return 0;
}

// Having a record in the exception map is enough; without the tables no family counts as excepted.
bool EncyclopediaContents::IsExceptedFamily(int32_t nFamilyID)
{
    return g_pPelkoMng != nullptr &&
           FindRecord(g_pPelkoMng->GetExceptionMap(), static_cast<uint32_t>(nFamilyID)) != nullptr;
}

// Thresholds are inclusive and tested from the top down: 125 misses 126 but reaches 121, so it
// gives 2.
int EncyclopediaContents::GetSizeGrade(int nSize)
{
    if (nSize >= 129)
        return 4;
    if (nSize >= 126)
        return 3;
    if (nSize >= 121)
        return 2;
    if (nSize >= 116)
        return 1;
    return 0;
}

// Returns the position, 0 to 3, of the highest value, or of the runner-up when nSecond is not 0.
// Values 5, 9, 9, 1 give 1 for the top and 2 for the second.
int EncyclopediaContents::GetTopStatIndex(int nSecond, int nValue0, int nValue1, int nValue2, int nValue3)
{
    std::array<int, 4> anIndex = {0, 1, 2, 3};
    const std::array<int, 4> anValue = {nValue0, nValue1, nValue2, nValue3};
    // A stable sort keeps the lower index first among equals, so the top and second calls name
    // different stats even on a tie.
    std::stable_sort(anIndex.begin(), anIndex.end(), [&anValue](int a, int b) {
        return anValue[static_cast<size_t>(a)] > anValue[static_cast<size_t>(b)];
    });
    return anIndex[nSecond != 0 ? 1 : 0];
}

// Compares the grade, then the sum of the two highest values, then the highest one. From 11, 11,
// 0, 0 to 12, 10, 0, 0 both are grade 3 with sum 22, and 12 beats 11, so the new set is better. A
// full tie answers false.
bool EncyclopediaContents::IsBetterEnchant(int nOldAT, int nOldCT, int nOldBL, int nOldEV, int nAT, int nCT, int nBL,
                                           int nEV)
{
    const int nOldGrade = GetEnchantGrade(nOldAT, nOldCT, nOldBL, nOldEV);
    const int nNewGrade = GetEnchantGrade(nAT, nCT, nBL, nEV);
    if (nOldGrade != nNewGrade)
        return nOldGrade < nNewGrade;
    std::array<int, 4> anOld = {nOldAT, nOldCT, nOldBL, nOldEV};
    std::array<int, 4> anNew = {nAT, nCT, nBL, nEV};
    std::sort(anOld.begin(), anOld.end(), std::greater<int>());
    std::sort(anNew.begin(), anNew.end(), std::greater<int>());
    const int nOldSum = anOld[0] + anOld[1];
    const int nNewSum = anNew[0] + anNew[1];
    return nNewSum > nOldSum || (nNewSum == nOldSum && anNew[0] > anOld[0]);
}
