#pragma once
// The one recording fake of UI::IInterfaceHost: installed for its lifetime (the implementation it
// replaced is put back when it goes), it answers from what the test puts in it and writes the parts,
// dialogs and scenes the manager drives into one ordered trail (kCalls): "create N", "destroy N",
// "render N L", "reset N", "close dialog N", "confirm dialog N", "reset dialog N", "delete dialog N",
// "talk scene", "notice lines". The other operations keep the base's answers.

#include "client/ui/IInterfaceHost.h"

#include <map>
#include <string>
#include <vector>

namespace test {

class FakeInterfaceHost final : public UI::IInterfaceHost
{
public:
    FakeInterfaceHost() : m_pReplaced(UI::SetInterfaceHost(this)) {}
    ~FakeInterfaceHost() override { UI::SetInterfaceHost(m_pReplaced); }
    FakeInterfaceHost(const FakeInterfaceHost&) = delete;
    FakeInterfaceHost& operator=(const FakeInterfaceHost&) = delete;

    void CreatePart(int nPart) override { Note("create", nPart); }
    void DestroyPart(int nPart) override { Note("destroy", nPart); }
    bool RenderPart(int nPart, int nLayer) override
    {
        kCalls.push_back("render " + std::to_string(nPart) + " " + std::to_string(nLayer));
        return false;
    }
    void ResetDevicePart(int nPart) override { Note("reset", nPart); }
    bool PopUpMenuMouse() override { return bPopUpMenuUsesMouse; }

    bool DialogExists(int nDialog) override { return kDialogs[nDialog]; }
    void CloseDialog(int nDialog) override { Note("close dialog", nDialog); }
    void ConfirmDialog(int nDialog) override { Note("confirm dialog", nDialog); }
    void ResetDeviceDialog(int nDialog) override { Note("reset dialog", nDialog); }
    void DeleteDialog(int nDialog) override { Note("delete dialog", nDialog); }

    void RenderTalkScene() override { kCalls.push_back("talk scene"); }
    void RenderNoticeLines() override { kCalls.push_back("notice lines"); }
    int GetCardSceneState() override { return nCardState; }

    int GetGameMode() override { return nGameMode; }
    void OpenChatInput(const wchar_t* pcText) override { kChatInputs.push_back(pcText); }
    // The tab the window shows becomes nTab; false when it showed it already.
    bool ShowWindowTab(int nType, int nTab) override
    {
        const auto it = kTabs.find(nType);
        if (it != kTabs.end() && it->second == nTab)
            return false;
        kTabs[nType] = nTab;
        return true;
    }

    bool IsSortRunning() override { return bSortRunning; }
    int GetBagCount() override { return nBagCount; }
    bool IsPending(int nKind) override { return nKind == nPendingKind; }
    bool IsSkillPending() override { return bSkillPending; }
    bool IsPartnerInBattle() override { return bPartnerInBattle; }

    // --- answers ---
    std::map<int, bool> kDialogs;
    int nGameMode = 0;
    int nCardState = 0;
    bool bSortRunning = false;
    int nBagCount = 0;
    bool bPopUpMenuUsesMouse = false;
    bool bSkillPending = false;
    bool bPartnerInBattle = false;
    int nPendingKind = -1;
    std::map<int, int> kTabs;  // the tab each tabbed window type shows (by ShowWindowTab)

    // --- records ---
    std::vector<std::string> kCalls;
    std::vector<std::wstring> kChatInputs;

private:
    void Note(const char* pcWhat, int n) { kCalls.push_back(std::string(pcWhat) + " " + std::to_string(n)); }

    UI::IInterfaceHost* m_pReplaced;
};

} // namespace test
