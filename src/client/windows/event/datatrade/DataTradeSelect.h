#pragma once
// The selection page of the data trade centre (window type 154, "DataTradeSelect"): the three kinds of
// exchange side by side (size, enchant, evolution), each an animated picture with its title, the item it
// costs and how many; a picture opens the page of its kind, the close and exit buttons leave the centre.
// The data trade model opens it when the centre starts and when a page's select button is used. It asks
// the model directly and registers for no notification. 798 x 480, centred, movable.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/event/datatrade/DataTradeContents.h"

#include <array>

class cAniButton;
class cButton;
class cSprite;

class DataTradeSelect : public cBaseWindow, public IUIContentObserver<DataTradeContents>
{
public:
    static constexpr int kWindowType = WT_DATA_TRADE_SELECT;
    static constexpr int kWidth = 798;
    static constexpr int kHeight = 480;
    static constexpr int kColumns = 3;
    static constexpr int kColumnX[kColumns] = {22, 284, 546};
    static constexpr int kColumnY = 92;
    static constexpr int kItemSize = 32;

    // One kind of exchange: its picture, texts, the item frame and the item it costs.
    struct sCOLUMN
    {
        cAniButton* pPicture = nullptr;
        cText* pTitle = nullptr;
        cText* pUseItem = nullptr;
        cSprite* pItemFrame = nullptr;
        cText* pCount = nullptr;
        int nItemID = 0;
    };

    DataTradeSelect() = default;
    ~DataTradeSelect() override { DeleteScript(); }

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver: nothing is registered ---
    void Notify(const int&, ContentsStream&) override {}

    const sCOLUMN& GetColumn(int i) const { return m_akColumn[static_cast<size_t>(i)]; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetExitButton() const { return m_pExit; }
    // The item slot the cost tooltip was last given (its count is what the player holds).
    const cItemData& GetTooltipSlot() const { return m_kTooltipSlot; }

private:
    // The design position centred on the screen.
    static CsPoint CentredPos();

    ContentsBinding<DataTradeContents> m_kContents{this, {}}; // the registry's
    cButton* m_pClose = nullptr;
    cButton* m_pExit = nullptr;
    cText* m_pTitle = nullptr;
    std::array<sCOLUMN, kColumns> m_akColumn{};
    cItemData m_kTooltipSlot{};
};
