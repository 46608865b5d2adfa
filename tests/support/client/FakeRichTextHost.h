#pragma once
// The one recording fake of UI::IRichTextHost: installed for its lifetime (the implementation it replaced
// is put back when it goes), it answers with the names the test gives it (none by default) and counts the
// questions; money displays come from the test's maker (none by default) and every request is kept.

#include "client/ui/IRichTextHost.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

class FakeRichTextHost final : public UI::IRichTextHost
{
public:
    FakeRichTextHost() : m_pReplaced(UI::SetRichTextHost(this)) {}
    ~FakeRichTextHost() override { UI::SetRichTextHost(m_pReplaced); }
    FakeRichTextHost(const FakeRichTextHost&) = delete;
    FakeRichTextHost& operator=(const FakeRichTextHost&) = delete;

    const wchar_t* GetTamerName() override
    {
        ++nNamesAsked;
        return bHasTamer ? kTamerName.c_str() : nullptr;
    }
    const wchar_t* GetPartnerName() override
    {
        ++nNamesAsked;
        return bHasPartner ? kPartnerName.c_str() : nullptr;
    }

    cWindow* CreateMoneyDisplay(UI::sMONEY_DISPLAY& kDisplay) override
    {
        cWindow* pDisplay = kMakeMoneyDisplay ? kMakeMoneyDisplay(kDisplay) : nullptr;
        kMoneyRequests.push_back(kDisplay);
        return pDisplay;
    }

    // --- answers ---
    std::function<cWindow*(UI::sMONEY_DISPLAY&)> kMakeMoneyDisplay;
    bool bHasTamer = false;
    std::wstring kTamerName;
    bool bHasPartner = false;
    std::wstring kPartnerName;

    // --- records ---
    int nNamesAsked = 0;
    std::vector<UI::sMONEY_DISPLAY> kMoneyRequests;  // as answered

private:
    UI::IRichTextHost* m_pReplaced;
};

} // namespace test
