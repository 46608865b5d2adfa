/*
 * Keeps one tree of cells per side and only rebuilds it when a side is set or a result arrives;
 * the tooltip, the lines and the cells all read that stored tree. Cell rectangles are in tree
 * coordinates, so hit testing and drawing both add the origin from GetTreeOrigin and stay in step.
 * The side's partner decides whether a tree is used at all, since the cells outlive a partner that
 * has gone. Contents notifications enter through Notify, which either rebuilds and blinks or sends
 * the request.
 */
#include "client/windows/event/datatrade/DataTradePelkoEvolution.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"

namespace {

constexpr float kGrey = 0.98f;
constexpr int kBlinkSteps = 10;
constexpr float kBlinkInterval = 0.2f;

struct sSPRITE_FILE
{
    const char* pcFile;
    int nSize;
};
// GetSprite indexes by eSPRITE, so the rows must keep the enum's order. The size serves as both
// width and height; the two line sprites are 5-pixel squares that DrawLines stretches.
constexpr sSPRITE_FILE kSprites[DataTradePelkoEvolution::SPRITE_COUNT] = {
    {"PelkoStatus\\Evol\\LineLR.tga", 5},
    {"PelkoStatus\\Evol\\LineTB.tga", 5},
    {"PelkoStatus\\Evol\\IconBG.tga", 36},
    {"PelkoStatus\\Evol\\Block.tga", 24},
    {"PelkoStatus\\Evol\\RideMask.tga", 23},
};
// The cell background stands out around the cell; the ride mark sits in its lower right corner.
constexpr int kCellBackgroundOut = 6;
// With a 24-pixel cell, 6 pixels out on each side make the 36-pixel background. The 23-pixel ride
// mark runs from 15 to 38, so it hangs 14 pixels over the cell's edge.
constexpr int kRideAt = 15;

} // namespace

DataTradePelkoEvolution::DataTradePelkoEvolution()
    : m_kPageContents(this,
                      {DataTradeContents::DT_NOTIFY_EVOLUTION_RESULT, DataTradeContents::DT_NOTIFY_EVOLUTION_SEND})
{
}

// Defined here, where cImage and cSprite are complete types; the header only declares them and
// their unique_ptr members could not be destroyed there.
DataTradePelkoEvolution::~DataTradePelkoEvolution()
{
    Destroy();
}

bool DataTradePelkoEvolution::BindContents()
{
    if (!DataTradeBase::BindContents())
        return false;
    return m_kPageContents.Bind() != nullptr;
}

// Only the pictures are freed; places and states stay in the cells. Drawing therefore tests each
// picture and sprite for null.
void DataTradePelkoEvolution::Destroy()
{
    DataTradeBase::Destroy();
    for (Tree& kTree : m_akTree) {
        for (ST_EVOL_INFO& kCell : kTree)
            kCell.pPicture.reset();
    }
    for (std::unique_ptr<cSprite>& pSprite : m_apSprite)
        pSprite.reset();
}

void DataTradePelkoEvolution::Create(int nValue)
{
    DataTradeBase::Create(nValue);
    // The title takes its height from frame 0, so the base must have run Create first; without
    // that frame it goes to 0.
    const cWindow* pList = GetFrame(0);
    AddTitle(GetUIText("DATA_TRADE_TITLE_EVOLUTION").c_str(), 0, pList != nullptr ? pList->GetClient().y : 0, 10,
             kGrey, kGrey, kGrey);
    SetDescription(GetUIText("DATA_TRADE_EVOLUTION"));
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        auto pSprite = std::make_unique<cSprite>();
        pSprite->Init(nullptr, 0, 0, kSprites[i].nSize, kSprites[i].nSize, kSprites[i].pcFile, false, 1.0f, 1.0f, 1.0f);
        m_apSprite[static_cast<size_t>(i)] = std::move(pSprite);
    }
}

void DataTradePelkoEvolution::ResetDevice()
{
    DataTradeBase::ResetDevice();
    for (const std::unique_ptr<cSprite>& pSprite : m_apSprite) {
        if (pSprite != nullptr)
            pSprite->ResetDevice();
    }
}

// Frame 0 is the list, so side 0 uses frame 1 and side 1 frame 2. A panel client at (300, 50)
// gives the origin (300, 190). The panel is asked on each call, so the tree follows a moved
// window.
CsPoint DataTradePelkoEvolution::GetTreeOrigin(int nSide) const
{
    const cWindow* pPanel = GetFrame(1 + nSide);
    const CsPoint kPanel = pPanel != nullptr ? pPanel->GetClient() : CsPoint{};
    return {kPanel.x + kTreeAt.x, kPanel.y + kTreeAt.y};
}

void DataTradePelkoEvolution::SetSide(int nSide, stDataTradeInfo* pSource)
{
    DataTradeBase::SetSide(nSide, pSource);
    // BuildTree reads the partner from the side's entry, hence the base call first. Without a
    // partner it leaves the old cells alone, and Update and Render skip that side.
    BuildTree(nSide == ENTRY_LEFT ? 0 : 1);
}

// The stream goes unread: DataTradeContents has written the new slots into the partner records
// before it notifies, and BuildTree takes them from there.
void DataTradePelkoEvolution::OnResult(ContentsStream&)
{
    BuildTree(0);
    BuildTree(1);
    StartBlink(kBlinkSteps, kBlinkInterval);
}

void DataTradePelkoEvolution::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID == DataTradeContents::DT_NOTIFY_EVOLUTION_RESULT)
        OnResult(kStream);
    else if (nNotifyID == DataTradeContents::DT_NOTIFY_EVOLUTION_SEND)
        SendRequest();
}

void DataTradePelkoEvolution::Update(float* pfElapsed)
{
    DataTradeBase::Update(pfElapsed);
    if (g_pCursor == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    for (int nSide = 0; nSide < 2; ++nSide) {
        const sCHAR_INFO* pPartner = SideEntry(nSide)->pPartner;
        if (pPartner == nullptr)
            continue;
        const CsPoint kOrigin = GetTreeOrigin(nSide);
        const Tree& kTree = GetTree(nSide);
        for (int k = 0; k < kSlotCount; ++k) {
            const ST_EVOL_INFO& kCell = kTree[static_cast<size_t>(k)];
            const int x = kOrigin.x + kCell.anRect[0];
            const int y = kOrigin.y + kCell.anRect[1];
            // The far edges are exclusive: a cell at x = 100 takes the cursor from 100 to 123, and
            // 124 is outside.
            if (kCell.nState == STATE_HIDDEN || kCursor.x < x || kCursor.x >= x + kCellSize || kCursor.y < y ||
                kCursor.y >= y + kCellSize)
                continue;
            g_pTooltipMng->GetTooltip()->SetTooltip(x, y, kCellSize, kCellSize, kTooltipWidth,
                                                    cTooltip::KIND_EVOL_TARGET,
                                                    static_cast<int>(DataTradeRecord::CreatureID(*pPartner)), k,
                                                    kCell.nState);
            // Leaves this side's cells only; the other side is still tested, and a hit there would
            // set the tooltip again.
            break;
        }
    }
}

void DataTradePelkoEvolution::Render()
{
    DataTradeBase::Render();
    if (IsBlinking())
        return;
    for (int nSide = 0; nSide < 2; ++nSide) {
        if (SideEntry(nSide)->pPartner == nullptr)
            continue;
        // Lines go first so that the cells and their backgrounds cover the line ends.
        DrawLines(nSide);
        RenderCells(nSide);
    }
}

void DataTradePelkoEvolution::RenderCells(int nSide)
{
    const CsPoint kOrigin = GetTreeOrigin(nSide);
    cSprite* pBackground = GetSprite(SPRITE_CELL_BG);
    cSprite* pBlock = GetSprite(SPRITE_BLOCK);
    cSprite* pRide = GetSprite(SPRITE_RIDE);
    for (const ST_EVOL_INFO& kCell : GetTree(nSide)) {
        if (kCell.nState == STATE_HIDDEN)
            continue;
        const int x = kOrigin.x + kCell.anRect[0];
        const int y = kOrigin.y + kCell.anRect[1];
        if (pBackground != nullptr)
            pBackground->RenderAt(x - kCellBackgroundOut, y - kCellBackgroundOut);
        // A blocked cell shows the block sprite in place of its picture. Its ride mark is not
        // read, because SetCellState leaves the old value there for blocked slots.
        if (kCell.nState == STATE_OPEN || kCell.nState == STATE_CLOSED) {
            if (kCell.pPicture != nullptr)
                kCell.pPicture->RenderAt(x, y);
            if (kCell.bRide != 0 && pRide != nullptr)
                pRide->RenderAt(x + kRideAt, y + kRideAt);
        } else if (kCell.nState == STATE_BLOCKED && pBlock != nullptr) {
            pBlock->RenderAt(x, y);
        }
    }
}
