// The encyclopedia window's deck tab: which decks are complete and which members obtained, the deck rows
// (shaded while another deck is in use), the member and deck-effect tooltips and the name button that asks
// to switch a deck on or off.
#include "client/windows/character/cEncyclopedia.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kIconPitch = 52;
constexpr int kIconsPerLine = 5;
// Top of each icon line within a row, before the shift that BuildDeckRows applies to rows with
// many members.
constexpr int kIconLineTop[] = {9, 66, 123};
constexpr int kTwoLineDistinct = 6;  // from this many distinct members the first line moves down, the rest up
constexpr float kShadeColour = 0.157f;
constexpr float kShadeAlpha = 0.65f;
constexpr int kTooltipSize = 24;
constexpr int kDeckTooltipWidth = 350;
constexpr int kNamesBeforeBreak = 3;  // further " & " names each start a line

bool IsPlayerTamerInBattle()
{
    const CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
    return pTamer != nullptr && pTamer->IsBattle();
}

// The mask keeps the top six bits, so 0xD800 to 0xDBFF match: the first half of a UTF-16 pair.
bool IsHighSurrogate(wchar_t ch) { return (static_cast<uint32_t>(ch) & 0xFC00u) == 0xD800u; }

} // namespace

// Derives the bComplete and bObtained flags from the slot states in the book. BuildDeckRows reads
// both flags, so this has to run first whenever slots have changed.
void cEncyclopedia::BuildDeckStates()
{
    if (m_kContents == nullptr)
        return;
    for (auto& [nDeckID, pDeck] : m_kContents->m_mapDeck) {
        // Starts as complete and is cleared by any matching slot that is not opened. The loops
        // still run on after that, because the remaining members need their own obtained flag.
        pDeck->bComplete = 1;
        for (sDECK_MEMBER& kMember : pDeck->vecMember) {
            const sBOOK_INFO* pEntry = m_kContents->FindBookInfo(kMember.nFamilyID);
            if (pEntry == nullptr)
                continue;
            for (size_t j = 0; j < pEntry->aSlot.size(); ++j) {
                if (pEntry->aSlot[j].nCreatureID != kMember.nCreatureID)
                    continue;
                if (pEntry->aSlot[j].nState != sBOOK_SLOT::STATE_OPENED) {
                    pDeck->bComplete = 0;
                    continue;
                }
                kMember.bObtained = 1;
                // The same creature listed again under a family that has not opened that form yet: the
                // member checked here does not count as obtained.
                for (const sDECK_MEMBER& kOther : pDeck->vecMember) {
                    // Skips the member itself by address, other creatures, and entries marked
                    // distinct; what remains are the repeated listings of this creature.
                    if (&kOther == &kMember || kOther.nCreatureID != kMember.nCreatureID || kOther.bDistinct != 0)
                        continue;
                    const sBOOK_INFO* pOther = m_kContents->FindBookInfo(kOther.nFamilyID);
                    if (pOther != nullptr && pOther->aSlot[j].nState == sBOOK_SLOT::STATE_CLOSED)
                        kMember.bObtained = 0;
                }
            }
        }
    }
}

// Rebuilds the whole tab from the contents, one row per deck in map order. Without contents the
// list ends up empty and the scroll range is set from no rows.
void cEncyclopedia::BuildDeckRows()
{
    if (m_pList == nullptr)
        return;
    m_pList->RemoveAllItem();
    m_kRowButtons.clear();
    // The icon records point at sprites in the rows just removed, so they have to go together with
    // the rows.
    m_kMemberIcons.clear();
    std::vector<int> kUnits;
    if (m_kContents != nullptr) {
        const int32_t nUseDeck = m_kContents->GetUseDeck();
        const bool bNoneInUse = nUseDeck == EncyclopediaContents::kNoDeck;
        // Read once for the whole rebuild: in battle no deck's name button is enabled, not even
        // that of the deck in use.
        const bool bBattle = IsPlayerTamerInBattle();
        int32_t nRow = 0;
        for (const auto& [nDeckID, pDeck] : m_kContents->m_mapDeck) {
            const sDECK_INFO& kDeck = *pDeck;
            const bool bInUse = nDeckID == nUseDeck;
            const int nDistinct = kDeck.nDistinctCount;
            auto* pLine = new cString;
            AddRowBackground(*pLine, nDistinct, kDeck.bComplete != 0);

            int i = 0;
            for (const sDECK_MEMBER& kMember : kDeck.vecMember) {
                // Repeated listings get no icon, and i counts drawn icons only, so they leave no
                // gap in the grid.
                if (kMember.bDistinct == 0)
                    continue;
                // Five icons fill a line: the seventh (i = 6) lands in column 1 of the second
                // line, at x = 62 and a top of 66.
                const int x = 10 + kIconPitch * (i % kIconsPerLine);
                // The clamp keeps the index inside kIconLineTop when there are more than 15 icons.
                int y = kIconLineTop[std::min(i / kIconsPerLine, 2)];
                // With six or more, the first line moves from 9 to 13 and the second from 66 to
                // 63, which brings the two closer together.
                if (nDistinct >= kTwoLineDistinct)
                    y += i < kIconsPerLine ? 4 : -3;
                const int nCell = kMember.bObtained != 0 ? sBOOK_SLOT::STATE_OPENED : sBOOK_SLOT::STATE_CLOSED;
                cString::sSPRITE* pFrame = AddFormIcon(*pLine, x, y, kMember.strIcon, nCell);
                // UpdateDeckRowMouse hit-tests these records, picking a row's icons by nRow, which
                // is the running row number and not the deck's ID.
                m_kMemberIcons.push_back({nRow, pFrame, nDeckID, kMember.nFamilyID, kMember.nCreatureID});
                ++i;
            }

            // One deck at a time: while one is in use only it can be switched (off).
            const bool bEnable = !bBattle && ((kDeck.bComplete != 0 && bNoneInUse) || bInUse);
            AddNameButton(*pLine, nDeckID, kDeck.strName, bEnable);

            if (bNoneInUse || bInUse) {
                pLine->SetColor(1.0f, 1.0f, 1.0f);
                pLine->SetAlpha(1.0f);
            } else {
                pLine->SetColor(kShadeColour, kShadeColour, kShadeColour);
                pLine->SetAlpha(kShadeAlpha);
            }
            AddRow(pLine, nDeckID, nRow);
            // One height per row, in the same order as the rows, for SetScrollRange.
            kUnits.push_back(HeightUnitsOf(nDistinct));
            ++nRow;
        }
    }
    SetScrollRange(kUnits);
}

// Handles a click on the row's name button first, then shows at most one tooltip: the member's if
// the cursor is on an icon of this row, otherwise the deck's effects. A row without icons shows
// neither.
void cEncyclopedia::UpdateDeckRowMouse(cListBoxItem& kRow, const sPELKO_ID& kID)
{
    if (const sPELKO_ID* pButtonID = ClickedRowButton(kRow))
        OnDeckButton(pButtonID->nID);

    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    const CsPoint kPos = g_pCursor->GetPos();
    const CsPoint kAt{kPos.x + kTooltipOffset, kPos.y + kTooltipOffset};
    m_bMemberHit = false;
    bool bHasIcons = false;
    for (const sMEMBER_ICON& kIcon : m_kMemberIcons) {
        if (kIcon.nRow != kID.nRow)
            continue;
        bHasIcons = true;
        const CsPoint kFrame = kIcon.pFrame->GetPos();
        // The frame's position is read at the moment of the test, not stored in the record, so the
        // hit area follows the sprite.
        if (!CsRect{kFrame.x, kFrame.y, kFrame.x + kIconFrameSize, kFrame.y + kIconFrameSize}.PtInRect(kPos))
            continue;
        m_bMemberHit = true;
        if (pTooltip != nullptr) {
            const std::wstring strText = MemberTooltipText(kIcon.nDeckID, kIcon.nFamilyID, kIcon.nCreatureID);
            pTooltip->SetTextTooltip(kAt.x, kAt.y, kTooltipSize, kTooltipSize, strText.c_str(), 9);
        }
        break;
    }
    // Reached with no hit only after every icon of the row was tested; kID.nID is the deck's ID
    // here.
    if (bHasIcons && !m_bMemberHit && pTooltip != nullptr)
        pTooltip->SetTooltip(kAt.x, kAt.y, kTooltipSize, kTooltipSize, kDeckTooltipWidth, cTooltip::KIND_DECK_EFFECTS,
                             kID.nID, 0);
}

// Builds the family name, then " & " and the name of each other family in the deck that lists the
// same creature, then a line with the creature's name and its type in brackets.
std::wstring cEncyclopedia::MemberTooltipText(int32_t nDeckID, int32_t nFamilyID, int32_t nCreatureID) const
{
    // Prefers the name held in the contents and falls back to the tactics table; with neither, the
    // name is empty.
    const auto FamilyName = [this](int32_t nID) -> std::wstring {
        if (const sBOOK_INFO* pEntry = m_kContents != nullptr ? m_kContents->FindBookInfo(nID) : nullptr)
            return pEntry->strName;
        const CsTacticsMng::sEXPLAIN* pExplain = g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(nID) : nullptr;
        return pExplain != nullptr ? HudRecords::FieldText(pExplain->szName) : std::wstring();
    };

    std::wstring strText = FamilyName(nFamilyID);
    if (const sDECK_INFO* pDeck = m_kContents != nullptr ? m_kContents->FindDeckInfo(nDeckID) : nullptr) {
        int nNames = 0;
        for (const sDECK_MEMBER& kMember : pDeck->vecMember) {
            if (kMember.nCreatureID != nCreatureID || kMember.nFamilyID == nFamilyID)
                continue;
            // nNames counts names already added, so three follow the first family on its line.
            // With five others the text runs "A & B & C & D", then " & E" and " & F" on lines of
            // their own.
            if (nNames >= kNamesBeforeBreak)
                strText += L'\n';
            strText += L" & " + FamilyName(kMember.nFamilyID);
            ++nNames;
        }
    }

    strText += L'\n';
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nCreatureID)) : nullptr;
    if (pCreature != nullptr) {
        const std::wstring strType =
            g_pBaseMng != nullptr ? g_pBaseMng->GetNameText(pCreature->nEvoType) : std::wstring();
        strText += HudRecords::FieldText(pCreature->szName) + L"( " + strType + L" )";
    }

    // Cut on a whole character: a surrogate pair stays together.
    if (strText.size() > static_cast<size_t>(kMemberTooltipLength)) {
        size_t nLength = kMemberTooltipLength;
        // If the last unit kept is the first half of a pair, its second half would be cut off, so
        // the text ends one unit shorter than the limit.
        if (IsHighSurrogate(strText[nLength - 1]))
            --nLength;
        strText.resize(nLength);
    }
    return strText;
}

// Asks, but does not switch the deck itself: the ID is kept in m_nDeckChoice and a message is
// printed by its code. An unknown deck returns early and leaves the earlier choice untouched.
void cEncyclopedia::OnDeckButton(int32_t nDeckID)
{
    if (m_kContents == nullptr || m_kContents->FindDeckInfo(nDeckID) == nullptr)
        return;
    m_nDeckChoice = nDeckID;
    // The deck already in use gets the question to switch it off, any other deck the one to switch
    // it on.
    PrintMessageByCode(nDeckID == m_kContents->GetUseDeck() ? kMsgDeckOff : kMsgDeckOn);
}
