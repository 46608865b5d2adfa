#pragma once
// The common window of the three exchange pages of the data trade centre (size, enchant, evolution; window
// types 155-157, trade type = window type - 155). It covers the whole screen over the centre's scene and
// shows the player's three tradeable partners (mercenary slots 1-3) as icons in a list panel at the top,
// a left and a right information panel (nickname, creature kind, a data line), the item cost between them
// and the exchange and select buttons. A partner is picked up from the list (or from its side's platform
// in the scene) and put on a side, or placed at once with the secondary button; both sides must hold the
// same species. Every change of a side goes to the data trade model, which shows the models in the scene.
// The exchange button asks the model's check; the pages send the request when the effect has played and
// redraw when the result arrives (OnResult), blinking the side data.
//
// Entries: 0-2 the list (list entry e shows tactics slot e + 1), 3 the left side, 4 the right side, 5 the
// copy held while dragging. The page adds its title text after this Create; until it does, Layout does
// nothing, so the buttons stay where they were made until the next device reset.

#include "client/shell/contents/ContentsBinding.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class DataTradeContents;
class cButton;
class cPopUp;
struct sCHAR_INFO;

class DataTradeBase : public cBaseWindow, public IUIContentObserver<DataTradeContents>
{
public:
    enum eENTRY : int {
        ENTRY_LIST_COUNT = 3,
        ENTRY_LEFT = 3,
        ENTRY_RIGHT = 4,
        ENTRY_HELD = 5,
        ENTRY_COUNT = 6,
    };
    // The mouse state of a list entry.
    enum eLIST_STATE : int { LIST_NONE = 0, LIST_HOVER = 2, LIST_PRESSED = 3, LIST_SECONDARY = 4 };
    static constexpr int kIconSize = 32;
    static constexpr int kCostIconSize = 40;
    static constexpr int kPartnerTooltipWidth = 140;
    static constexpr const char* kEmptyIcon = "EI_Item\\Outbox_1.tga";

    struct stDataTradeInfo
    {
        int nModelID = -1;
        int nListIndex = -1;         // 0..2: the list entry (tactics slot = list index + 1)
        std::array<int, 4> anRect{}; // screen rectangle: left, top, right, bottom
        int nState = LIST_NONE;
        std::string strIcon;
        uint8_t nBlank = 0; // 1: the empty icon
        sCHAR_INFO* pPartner = nullptr;
        std::unique_ptr<cSprite> pIcon;
        // The sides' texts (entries 3 and 4); a source entry carries a nickname and a kind while it is set
        // on a side.
        cText* pNickname = nullptr;
        cText* pKind = nullptr;
        cText* pData = nullptr;
        std::wstring strNickname;
        std::wstring strKind;
        bool bNickname = false;
        bool bKind = false;

        bool Contains(const CsPoint& kPoint) const
        {
            return kPoint.x >= anRect[0] && kPoint.x < anRect[2] && kPoint.y >= anRect[1] && kPoint.y < anRect[3];
        }
        // What the entry shows, without its icon and its texts (those stay the entry's).
        stDataTradeInfo Record() const;
    };

    DataTradeBase();
    ~DataTradeBase() override; // drops the icons

    // --- cBaseWindow ---
    bool BindContents() override; // content 14; the pages register their notifications
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- the operations the pages build on, in slot order ---
    // Puts the source's partner on side 3 or 4: the model is told, the side shows its nickname and kind.
    virtual void SetSide(int nSide, stDataTradeInfo* pSource);
    // Empties a side that holds a partner (the model is told); the source is not used.
    virtual void ClearSide(int nSide, stDataTradeInfo* pSource);
    // Places the title, frames, buttons, icons and side texts; nothing before the page added its title.
    virtual void Layout();
    // The result notification arrived; the pages redraw their sides.
    virtual void OnResult(ContentsStream& kStream) { (void)kStream; }

    // --- IUIContentObserver: the pages answer their own notifications ---
    void Notify(const int&, ContentsStream&) override {}

    // --- used by the pages ---
    // The trade type of the page: its window type - 155.
    int GetTradeType() const;
    stDataTradeInfo* GetEntry(int nIndex);
    // 0 the list frame, 1 the left frame, 2 the right frame, 3 the list picture; above 3 the list frame.
    cWindow* GetFrame(int nIndex) const;
    // Stores the description and writes it into both data texts.
    void SetDescription(const std::wstring& kText);
    const std::wstring& GetDescription() const { return m_strDescription; }
    // n steps of t seconds: the side data is hidden while the flag is set; the last step leaves it off.
    void StartBlink(int nSteps, float fInterval);
    bool IsBlinking() const { return m_bBlink; }
    // The request of the confirmed exchange: {left slot, right slot, the left kind text}.
    void SendRequest();

    // --- the parts of the page's behaviour ---
    // The list icon of entry e (0..2): the partner of tactics slot e + 1; its path, blank flag and model.
    void GetListIcon(int nEntry, std::string& kPath, uint8_t& nBlank);
    // The entry's icon: the list rule (entries 3-5 the empty icon), or the given path and blank flag.
    void BuildEntryIcon(int nEntry, const std::string* pPath = nullptr, uint8_t nBlank = 0);
    // The entry takes the source's model, list index and partner (none: -1, -1, null).
    void CopyEntry(int nEntry, const stDataTradeInfo* pSource);
    // The side (or the held entry) shows the source: its icon, its partner and its texts.
    void RefreshSide(int nSide, const stDataTradeInfo* pSource);
    // Picks the entry's partner up (held entry 5, the entry's icon at half alpha).
    void StartDrag(int nEntry);
    // Drops the source on target 3 (left), 4 (right) or 5 (back to the list).
    void Drop(int nTarget, stDataTradeInfo* pSource);
    // The secondary button on list entry e.
    void QuickPlace(int nEntry);
    void OnExchangeButton();
    // The cost text: owned / required, red while short; the icon is the last cost row's item.
    void RefreshCost();

    bool IsDraggingPartner() const { return m_bDragging != 0; }
    cButton* GetExchangeButton() const { return m_pExchange; }
    cButton* GetSelectButton() const { return m_pSelect; }
    cText* GetCostText() const { return m_pCostText; }
    int GetCostItem() const { return m_nCostItem; }
    CsPoint GetCostIconPos() const { return m_ptCostIcon; }
    const cItemData& GetTooltipSlot() const { return m_kTooltipSlot; }

protected:
    DataTradeContents* GetContents() const { return m_kContents; }

private:
    // The positions of the table, from the screen size (d = H / 768 - 1).
    struct sLAYOUT
    {
        int nListX = 0;
        int nLeftX = 0;
        int nRightX = 0;
        int nPanelY = 0;
    };
    void ComputeLayout();
    void PlaceEntryRects();
    void PlaceSideTexts(int nSide);
    // The creature id of an entry's partner, -1 without one.
    static int CreatureOf(const stDataTradeInfo& kEntry);
    bool IsOnSide(const stDataTradeInfo& kSource, int nSide) const;
    bool HandleList(int nButtonState, const CsPoint& kCursor);
    bool HandlePlatform(int nButtonState, const CsPoint& kCursor);
    void UpdateBlink(float fElapsed);
    void SetListAlpha(int nListIndex, float fAlpha);
    void ReleaseEntry(stDataTradeInfo& kEntry);

    ContentsBinding<DataTradeContents> m_kContents; // the registry's
    std::array<stDataTradeInfo, ENTRY_COUNT> m_akEntry{};
    sLAYOUT m_kLayout;
    cPopUp* m_pListFrame = nullptr;
    cPopUp* m_pLeftFrame = nullptr;
    cPopUp* m_pRightFrame = nullptr;
    cSprite* m_pListPicture = nullptr;
    cSprite* m_pLeftPicture = nullptr;
    cSprite* m_pRightPicture = nullptr;
    cButton* m_pExchange = nullptr;
    cButton* m_pSelect = nullptr;
    uint8_t m_bDragging = 0;
    std::wstring m_strDescription;
    cText* m_pCostText = nullptr;
    int m_nShownOwned = -1;
    int m_nCostItem = 0;
    CsPoint m_ptCostIcon;
    cItemData m_kTooltipSlot{};
    bool m_bBlink = false;
    int m_nBlinkSteps = 0;
    float m_fBlinkInterval = 0.0f;
    float m_fBlinkElapsed = 0.0f;
};
