#pragma once
// The evolution exchange page of the data trade centre (window type 157, "DataTradePelkoEvolution", trade
// type 2): the page base with, under each side, the partner's evolution tree: one cell per tree slot
// (0..16) with the target creature's small picture, the lines between the cells, a block mark on blocked
// slots and a ride mark on rideable targets. The slot under the mouse gets the evolution slot tooltip
// (kind 28). A result rebuilds both trees and blinks them.
//
// Cell states: 0 not shown, 1 open, 2 not open (the greyed picture, cell 2), 4 blocked. Lines: a slot
// links to the slots its links name; a link is left out when an earlier link of the same slot already
// leads there (through that slot's own links), and a slot of the other exclusive route (1 or 2) than the
// one the player's partner took is not linked.
//
// Files: DataTradePelkoEvolution.cpp (life, the frame, the tooltip, drawing), DataTradePelkoEvolution_tree.cpp
// (building a tree, the lines). The tree records are read as the table file gives them (the evolution
// table's slot record): place (columns 30, 31), open kind (the word above the slot number), level and
// quest (32, 33), blocked until opened (34), opened by an item (35), route (the evolution kind, 36).

#include "client/network/port/WindowTypes.h"
#include "client/table/CsEvolutionMng.h"
#include "client/windows/event/datatrade/DataTradeBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class cImage;
class cSprite;

class DataTradePelkoEvolution : public DataTradeBase
{
public:
    static constexpr int kWindowType = WT_DATA_TRADE_EVOLUTION;
    static constexpr int kSlotCount = 17;
    static constexpr int kLinkCount = 8;
    static constexpr int kCellSize = 24;
    static constexpr CsPoint kTreeAt{0, 140}; // from a side's panel
    static constexpr int kTooltipWidth = 340;

    enum eSTATE : int { STATE_HIDDEN = 0, STATE_OPEN = 1, STATE_CLOSED = 2, STATE_BLOCKED = 4 };
    // The five shared sprites.
    enum eSPRITE : int { SPRITE_LINE_LR, SPRITE_LINE_TB, SPRITE_CELL_BG, SPRITE_BLOCK, SPRITE_RIDE, SPRITE_COUNT };

    struct ST_EVOL_INFO
    {
        std::array<int, 4> anRect{}; // left, top, right, bottom in tree coordinates
        int nMaskState = 0;
        std::unique_ptr<cImage> pPicture;
        int nState = STATE_HIDDEN;
        uint8_t bRide = 0;
    };
    using Tree = std::array<ST_EVOL_INFO, kSlotCount>;

    // One piece of a line: the sprite and where it is stretched to.
    struct sPIECE
    {
        int nSprite;
        int x;
        int y;
        int nWidth;
        int nHeight;
        bool operator==(const sPIECE&) const = default;
    };

    DataTradePelkoEvolution();
    ~DataTradePelkoEvolution() override;

    // --- cBaseWindow ---
    bool BindContents() override; // the base, then notifications 12 and 13
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;      // the base, then the pictures and the sprites
    void Create(int nValue) override;
    void Update(float* pfElapsed) override; // the base, then the tooltip of the slot under the mouse
    void Render() override;                 // the base, then the trees unless blinking
    void ResetDevice() override;

    // --- the page base ---
    void SetSide(int nSide, stDataTradeInfo* pSource) override; // then that side's tree
    void OnResult(ContentsStream& kStream) override;            // both trees, then the blink

    // 12 the result, 13 send the request.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- the trees (DataTradePelkoEvolution_tree.cpp); side 0 left, 1 right ---
    // The cells of the side's partner's tree: rectangles and pictures, then states and ride marks. Nothing
    // when the side holds no partner.
    void BuildTree(int nSide);
    void DrawLines(int nSide);
    // The links the lines show, in drawing order (from slot, to slot), with the route the partner took
    // (0: none).
    static std::vector<std::pair<int, int>> CollectLinks(const Tree& kTree, const CsEvolutionMng::sEVO_INFO& kInfo,
                                                         int nRoute);
    // The pieces of a line from the cell at one window point to the cell at another.
    static std::vector<sPIECE> LinePieces(CsPoint kFrom, CsPoint kTo);
    // The route (1 or 2) the player's partner took; 0 without one.
    static int GetPartnerRoute();

    const Tree& GetTree(int nSide) const { return m_akTree[static_cast<size_t>(nSide)]; }
    // The window point of a side's tree origin (its panel + (0, 140)).
    CsPoint GetTreeOrigin(int nSide) const;
    cSprite* GetSprite(int nSprite) const { return m_apSprite[static_cast<size_t>(nSprite)].get(); }

private:
    // The entry of the side's partner (left or right entry).
    stDataTradeInfo* SideEntry(int nSide) { return GetEntry(nSide == 0 ? ENTRY_LEFT : ENTRY_RIGHT); }
    // A shown slot's cell: its place and the target's picture; its state and ride mark for the partner's
    // slot bits and level.
    static void PlaceCell(ST_EVOL_INFO& kCell, const CsEvolutionMng::sEVO_SLOT& kSlot);
    static void SetCellState(ST_EVOL_INFO& kCell, const CsEvolutionMng::sEVO_SLOT& kSlot, uint32_t nBits, int nLevel);
    void RenderCells(int nSide);

    ContentsBinding<DataTradeContents> m_kPageContents;
    std::array<Tree, 2> m_akTree;
    std::array<std::unique_ptr<cSprite>, SPRITE_COUNT> m_apSprite;
};
