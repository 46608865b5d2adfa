#pragma once
// The letter (type 100, "Mail"): the sheet that shows the mail model's stored mail as it is when the
// letter opens: sender, sending time (UTC), the text, the items its codes name (up to six slots) and, for
// a present, the present note instead of the deletion note. OK confirms the mail (the model answers the
// server and forgets it) and closes the sheet; Esc does not close it.
//
// Item codes in a mail text: "`" + eight characters + "`" names a cash-shop product by its number;
// "`" + a kind character + a number names an event item grant (kind x 10000 + number), whose items and
// description are shown and which ends the scan. The closing backquote of a product code is read as the
// start of such a grant code. The codes are only shown: the server grants nothing from a letter's text.
//
// Files: cMail.cpp (building, drawing, the mouse), cMail_items.cpp (the item codes).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <string>
#include <vector>

class MailContents;
class cButton;
class cScrollBar;

class cMail : public cBaseWindow, public IUIContentObserver<MailContents>
{
public:
    static constexpr int kWindowType = WT_MAIL;
    static constexpr const char* kWindowName = "Mail";
    static constexpr int kWidth = 353, kHeight = 446;
    static constexpr int kRowWidth = 277;
    static constexpr int kRowsX = 20, kRowsY = 57, kRowGap = 5;
    static constexpr int kSlotCount = 6;
    static constexpr int kSlotSize = 32;
    static constexpr int kTooltipWidth = 310;
    static constexpr const char* kPresentTextKey = "CASHSHOP_PRESENT_MAIL_TEXT";

    cMail();
    ~cMail() override;

    // --- cBaseWindow ---
    bool BindContents() override;  // content 9, no notification
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;  // built once, from the model's mail
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // Reads the item codes of a text into the product name and the slots (both emptied first); a grant's
    // description goes to the rows.
    void ParseItemCodes(const std::wstring& strText);
    // OK: the model confirms the mail, the sheet closes.
    void Confirm();

    const cStringList& GetRows() const { return m_kRows; }
    const std::wstring& GetProductName() const { return m_strProduct; }
    const std::vector<uint32_t>& GetItemIDs() const { return m_kItemIDs; }
    const std::vector<int32_t>& GetItemCounts() const { return m_kItemCounts; }
    const CsRect& GetSlotRect(int n) const { return m_akSlots[n]; }
    cButton* GetOkButton() const { return m_pOk; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cText* GetDeletionNote() const { return m_pDeletionNote; }

private:
    void AddRows(const std::wstring& strText);
    void AddProductCode(const std::wstring& strText, size_t nAt);
    // False: no such grant.
    bool AddGrantCode(const std::wstring& strText, size_t nAt);
    void AddItem(uint32_t nItemID, int32_t nCount);
    void AddPresentText(const std::wstring& strSender);
    cText::sTEXTINFO RowStyle() const;

    ContentsBinding<MailContents> m_kContents;  // the registry's
    cButton* m_pOk = nullptr;                    // the script's
    cScrollBar* m_pScrollBar = nullptr;          // the script's
    cText* m_pDeletionNote = nullptr;            // the script's
    cStringList m_kRows;
    std::wstring m_strProduct;
    CsRect m_akSlots[kSlotCount];
    std::vector<uint32_t> m_kItemIDs;
    std::vector<int32_t> m_kItemCounts;
};
