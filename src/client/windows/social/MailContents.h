#pragma once
// The player's mail (content 9): the one mail last received (sender, text, time, type), kept until the
// player confirms it. A mail (game event 283, from the server's mail message or its command text) raises
// the "mail arrived" alarm and opens the new-mail button (cMailButton, 101); confirming it on the letter
// (cMail, 100) answers the server by the mail's type. A text that starts with "`1" is an event-item
// notice: it is answered and announced at once and never stored. A present mail names cash-shop
// products, which the letter reads through the cash shop's view. It sends no notifications: both mail
// windows read the model when they are built. One instance, made by the contents registry; main thread.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdaptCashshop;

class MailContents : public IUIContentSubject<MailContents>
{
public:
    static constexpr int kContentsID = CONTENTS_MAIL;
    static constexpr int kEventMailReceived = 283;  // sMAIL_NOTICE
    static constexpr int kButtonWindow = WT_MAIL_BUTTON;
    static constexpr int kAlarmPlace = 310;  // the alarm's distance from the right screen edge
    // The mail's type: who delivered it, and so how it is answered.
    enum eTYPE : uint16_t { TYPE_MAIL = 0, TYPE_COMMAND_TEXT = 1 };

    struct sMAIL
    {
        std::wstring strSender;
        std::wstring strText;
        uint32_t nTime = 0;  // seconds since 1 January 1970
        uint16_t nType = TYPE_MAIL;
    };

    MailContents();            // subscribes to event 283
    ~MailContents() override;  // removes its subscription

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Binds a new cash-shop view (content 42); false when that content is missing.
    bool ConnectContents(ContentsSystem* pRegistry) override { return BindAdapter(pRegistry); }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    bool BindAdapter(ContentsSystem* pRegistry);
    const sMAIL& GetMail() const { return m_kMail; }
    // Answers the server for the stored mail (76 for a mail, 1317 for a command text; nothing without a
    // game connection) and clears it.
    void DeleteMail();
    // A cash product's name and its (item id, count) list; both empty when the shop does not know it.
    void GetProductItems(int nProductID, std::wstring& strName,
                         std::vector<std::pair<uint32_t, int32_t>>& kItems) const;

    // Event 283.
    void OnMailReceived(void* pPayload);

private:
    sMAIL m_kMail;
    std::unique_ptr<AdaptCashshop> m_pCashshop;
};
