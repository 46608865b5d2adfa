#pragma once
// The confirmation of a stored partner's deletion, which the tamer status window owns: a small dialog in
// screen pixels that asks, by the edition's country code, for the account e-mail (1), the password (2),
// the second password (3) or the word "Delete" (4), and sends the deletion (packet 1042) with what was
// typed. A country outside 1-4 gets no controls and cannot confirm.
//
// OK is enabled once the text, in code page 949, is longer than 3 bytes. OK asks the server only when no
// deletion waits (10004 otherwise) and a game connection exists, and only for the slots the protocol
// takes (1-3 on the wire); it always closes the dialog. What was typed is wiped when the dialog closes
// and is never logged.

#include "client/ui/UITypes.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

#include <memory>
#include <string>

class cPartnerDeleteDialog
{
public:
    static constexpr int kTop = 150;          // screen pixels
    static constexpr int kMinimumBytes = 4;   // OK needs more than 3 bytes of code page 949
    static constexpr int kTextLineY = 163;    // the title and message lines, centred on the screen
    static constexpr int kTextLineGap = 30;
    static constexpr int kRequestKind = 35;   // cData_ServerSync::PARTNER_DELETE
    static constexpr int kMsgWaiting = 10004;

    // One country's dialog.
    struct sLAYOUT
    {
        int nWidth = 0;
        int nMaxLength = 0;
        bool bMasked = false;
        bool bCentred = false;
        bool bCaret = false;    // the e-mail field shows a caret
        CsPoint kEdit;          // relative to the dialog
        int nEditWidth = 0;
        int nOkX = 0;
        int nCloseX = 0;
        const char* szTitleKey = nullptr;
        const char* szMessageKey = nullptr;  // null: the title's text again
    };
    // The layout of a country code; null outside 1-4.
    static const sLAYOUT* FindLayout(int nCountry);

    cPartnerDeleteDialog() = default;
    ~cPartnerDeleteDialog();  // Close
    cPartnerDeleteDialog(const cPartnerDeleteDialog&) = delete;
    cPartnerDeleteDialog& operator=(const cPartnerDeleteDialog&) = delete;

    // Nothing while open. Otherwise keeps the slot (0-based) and builds the country's controls and lines;
    // the chat window drops its input line.
    void Open(int nSlot);
    // The controls deleted, the lines emptied, the typed text wiped, the numbers-only input mode cleared.
    void Close();
    // The per-frame mouse and key pass; true while the dialog stays open (it then takes the mouse).
    bool Update();
    // Its controls, then the lines centred at (half the screen width, 163).
    void Render();
    void ResetDevice();
    // What OK does before the dialog closes: the deletion request with what was typed, or 10004 while one
    // waits; nothing without a connection or for a slot the request cannot name.
    void Confirm();

    // Open from Open until Close (with or without controls).
    bool IsOpen() const { return m_bOpen; }
    int GetSlot() const { return m_nSlot; }
    cSprite* GetBackground() const { return m_pBackground.get(); }
    cEditBox* GetEditBox() const { return m_pEdit.get(); }
    cButton* GetCloseButton() const { return m_pClose.get(); }
    cButton* GetOkButton() const { return m_pOk.get(); }
    const cStringList& GetLines() const { return m_kLines; }
    CsPoint GetPos() const { return m_kPos; }

    // The text in code page 949 and whether OK takes it.
    static std::string ToCodePage949(const std::wstring& strText);
    static bool IsLongEnough(const std::wstring& strText);

private:
    void Build(const sLAYOUT& kLayout);
    void AddLine(const std::wstring& strText);

    bool m_bOpen = false;
    int m_nSlot = 0;
    CsPoint m_kPos;
    std::unique_ptr<cSprite> m_pBackground;
    std::unique_ptr<cEditBox> m_pEdit;
    std::unique_ptr<cButton> m_pClose;
    std::unique_ptr<cButton> m_pOk;
    cStringList m_kLines;
};
