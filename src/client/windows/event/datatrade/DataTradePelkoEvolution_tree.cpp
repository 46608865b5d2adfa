// The evolution page's trees: the cells of a partner's evolution tree in two passes (places and pictures,
// then states and ride marks) and the lines between them.
#include "client/windows/event/datatrade/DataTradePelkoEvolution.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/quest/cData_Quest.h"

#include <set>

namespace {

using Slot = CsEvolutionMng::sEVO_SLOT;

constexpr int kPictureCellWidth = 32;
constexpr int kClosedPictureCell = 2;
constexpr uint32_t kOpenedBit = 0x1;
constexpr uint32_t kRideBit = 0x8;

// What the page reads of a tree slot: the tree position, the open kind (0: the slot is not offered; 1:
// opened by level and quest), the level and quest that open it, whether it stays blocked until its
// opened bit is set, whether an item opens it (its quest then names the item's partner), and its route
// (the evolution kind: 1 and 2 are the two exclusive routes).
int TreeX(const Slot& kSlot) { return kSlot.nCol30; }
int TreeY(const Slot& kSlot) { return kSlot.nCol31; }
int OpenKind(const Slot& kSlot) { return static_cast<int>(static_cast<uint32_t>(kSlot.nSlotNumber) >> 16); }
int RequiredLevel(const Slot& kSlot) { return kSlot.GetRequiredLevel(); }
int OpenQuest(const Slot& kSlot) { return kSlot.GetJointPartnerId(); }
bool IsBlockedUnlessOpened(const Slot& kSlot) { return kSlot.NeedsOpening(); }
bool IsItemOpened(const Slot& kSlot) { return kSlot.IsJoint(); }
int Route(const Slot& kSlot) { return kSlot.GetEvolutionKind(); }
int Follower(const Slot& kSlot, int nLink) { return kSlot.aLink[nLink].nSlotNumber; }

const Slot* Entry(const CsEvolutionMng::sEVO_INFO* pInfo, int k)
{
    const Slot* pSlot = pInfo != nullptr ? pInfo->FindSlotByTarget(k) : nullptr;
    return pSlot != nullptr && OpenKind(*pSlot) != 0 ? pSlot : nullptr;
}

// The state of a slot for the partner's opened bits and level.
int CellState(const Slot& kSlot, uint32_t nBits, int nLevel)
{
    const bool bOpened = (nBits & kOpenedBit) != 0;
    if (IsBlockedUnlessOpened(kSlot) && !bOpened)
        return DataTradePelkoEvolution::STATE_BLOCKED;
    if (IsItemOpened(kSlot) && OpenQuest(kSlot) != 0) {
        if (!bOpened)
            return DataTradePelkoEvolution::STATE_BLOCKED;
        return nLevel >= RequiredLevel(kSlot) ? DataTradePelkoEvolution::STATE_OPEN
                                              : DataTradePelkoEvolution::STATE_CLOSED;
    }
    if (OpenKind(kSlot) != 1 || nLevel < RequiredLevel(kSlot))
        return DataTradePelkoEvolution::STATE_CLOSED;
    if (OpenQuest(kSlot) == 0 || IsQuestCompleted(OpenQuest(kSlot)))
        return DataTradePelkoEvolution::STATE_OPEN;
    return DataTradePelkoEvolution::STATE_CLOSED;
}

} // namespace

void DataTradePelkoEvolution::BuildTree(int nSide)
{
    const sCHAR_INFO* pPartner = SideEntry(nSide)->pPartner;
    if (pPartner == nullptr)
        return;
    const CsEvolutionMng::sEVO_INFO* pInfo =
        g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(DataTradeRecord::CreatureID(*pPartner)))
                                   : nullptr;
    // A cell depends on its own slot only, so each slot takes both steps (place and picture, then state and
    // ride mark) in turn.
    Tree& kTree = m_akTree[static_cast<size_t>(nSide)];
    for (int k = 0; k < kSlotCount; ++k) {
        ST_EVOL_INFO& kCell = kTree[static_cast<size_t>(k)];
        const Slot* pSlot = Entry(pInfo, k);
        if (pSlot == nullptr) {
            kCell.nState = STATE_HIDDEN; // the picture stays
            continue;
        }
        PlaceCell(kCell, *pSlot);
        SetCellState(kCell, *pSlot, DataTradeRecord::EvolutionState(*pPartner, k), pPartner->nLevel);
    }
}

void DataTradePelkoEvolution::PlaceCell(ST_EVOL_INFO& kCell, const CsEvolutionMng::sEVO_SLOT& kSlot)
{
    const int x = static_cast<int>(static_cast<float>(TreeX(kSlot)) / 1.2f);
    const int y = static_cast<int>(static_cast<float>(TreeY(kSlot)) / 1.5f);
    kCell.anRect = {x, y, x + kCellSize, y + kCellSize};
    const uint32_t nModel = g_pPelkoMng != nullptr ? g_pPelkoMng->GetModelId(static_cast<uint32_t>(kSlot.nCreatureID)) : 0;
    if (g_pModelTable == nullptr || !g_pModelTable->HasModel(nModel))
        return; // the old picture stays
    auto pPicture = std::make_unique<cImage>();
    pPicture->Init(nullptr, 0, 0, kCellSize, kCellSize, g_pModelTable->GetEvoIconPath(nModel).c_str(), false, 1.0f,
                   1.0f, 1.0f, false);
    pPicture->SetTexToken(kPictureCellWidth, 0);
    kCell.pPicture = std::move(pPicture);
}

void DataTradePelkoEvolution::SetCellState(ST_EVOL_INFO& kCell, const CsEvolutionMng::sEVO_SLOT& kSlot, uint32_t nBits,
                                           int nLevel)
{
    kCell.nState = CellState(kSlot, nBits, nLevel);
    // A blocked slot keeps its ride mark as it was.
    if (kCell.nState == STATE_BLOCKED)
        return;
    kCell.bRide =
        (nBits & kRideBit) != 0 && g_pPelkoMng != nullptr && g_pPelkoMng->HasRide(static_cast<uint32_t>(kSlot.nCreatureID))
            ? 1
            : 0;
    if (kCell.nState == STATE_CLOSED && kCell.pPicture != nullptr)
        kCell.pPicture->SetState(kClosedPictureCell);
}

std::vector<std::pair<int, int>> DataTradePelkoEvolution::CollectLinks(const Tree& kTree,
                                                                       const CsEvolutionMng::sEVO_INFO& kInfo,
                                                                       int nRoute)
{
    std::vector<std::pair<int, int>> kLinks;
    const auto Shown = [&kTree](int k) {
        return k >= 0 && k < kSlotCount && kTree[static_cast<size_t>(k)].nState != STATE_HIDDEN;
    };
    for (int i = 0; i < kSlotCount; ++i) {
        const Slot* pSlot = Shown(i) ? Entry(&kInfo, i) : nullptr;
        if (pSlot == nullptr)
            continue;
        // The slots an earlier link of this slot already leads to; kept across its links.
        std::set<int> kReached;
        for (int l = 0; l < kLinkCount; ++l) {
            const int m = Follower(*pSlot, l);
            const Slot* pNext = m != 0 && Shown(m) ? Entry(&kInfo, m) : nullptr;
            if (pNext == nullptr)
                continue;
            for (int n = 0; n < kLinkCount; ++n)
                kReached.insert(Follower(*pNext, n));
            const int nNextRoute = Route(*pNext);
            const bool bRoute = nRoute == 0 || nNextRoute == nRoute || (nNextRoute != 1 && nNextRoute != 2);
            if (kReached.count(m) == 0 && bRoute)
                kLinks.emplace_back(i, m);
        }
    }
    return kLinks;
}

std::vector<DataTradePelkoEvolution::sPIECE> DataTradePelkoEvolution::LinePieces(CsPoint kFrom, CsPoint kTo)
{
    const int xi = kFrom.x;
    const int yi = kFrom.y;
    const int xm = kTo.x;
    const int ym = kTo.y;
    if (ym == yi)
        return {{SPRITE_LINE_LR, xi + 24, yi + 13, xm - xi - 24, 5}};
    if (xm == xi)
        return {{SPRITE_LINE_TB, xi + 13, yi + 24, 5, ym - yi - 24}};
    std::vector<sPIECE> kPieces{{SPRITE_LINE_LR, xi + 24, yi + 13, 23, 5},
                                {SPRITE_LINE_LR, xi + 42, ym + 13, xm - xi - 47, 5}};
    if (ym > yi)
        kPieces.push_back({SPRITE_LINE_TB, xi + 42, yi + 17, 5, ym - yi - 3});
    else
        kPieces.push_back({SPRITE_LINE_TB, xi + 42, ym + 14, 5, yi - ym + 3});
    return kPieces;
}

int DataTradePelkoEvolution::GetPartnerRoute()
{
    const CPelkoUser* pPartner = g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
    return pPartner != nullptr ? pPartner->GetOpenedSlotKind() : 0;
}

void DataTradePelkoEvolution::DrawLines(int nSide)
{
    const sCHAR_INFO* pPartner = SideEntry(nSide)->pPartner;
    const CsEvolutionMng::sEVO_INFO* pInfo =
        pPartner != nullptr && g_pEvolutionMng != nullptr
            ? g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(DataTradeRecord::CreatureID(*pPartner)))
            : nullptr;
    if (pInfo == nullptr)
        return;
    const Tree& kTree = GetTree(nSide);
    const CsPoint kOrigin = GetTreeOrigin(nSide);
    const auto At = [&](int k) {
        const ST_EVOL_INFO& kCell = kTree[static_cast<size_t>(k)];
        return CsPoint{kOrigin.x + kCell.anRect[0], kOrigin.y + kCell.anRect[1]};
    };
    for (const auto& [i, m] : CollectLinks(kTree, *pInfo, GetPartnerRoute())) {
        for (const sPIECE& kPiece : LinePieces(At(i), At(m))) {
            if (cSprite* pSprite = GetSprite(kPiece.nSprite))
                pSprite->RenderSize(kPiece.x, kPiece.y, kPiece.nWidth, kPiece.nHeight);
        }
    }
}
