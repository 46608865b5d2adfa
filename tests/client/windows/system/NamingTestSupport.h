#pragma once
// The fixture of the naming dialog's, the summon window's and the tamer change windows' tests: the test
// fonts on a 1024 x 768 screen, the rich-text pools and the text parser, the cursor, the game events
// (event 35 recorded as chat lines, the naming events in a log), the window manager over the system group,
// the player data, and a character seam whose player tamer ("Taichi", model 80002) and partner
// ("Koromon") record what is done to them. The codes printed are recorded; a printed code may open a
// message box (m_kOpensBox) so that a caller can fill the newest box.

#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/CursorClick.h"
#include "support/windows/DialogManager.h"
#include "support/windows/WindowsTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/ui/CCursor.h"
#include "client/ui/cWindow.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/skills/cSkillList.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test {

// A character with a name and a model that records the animations and effects it is given.
class NamedCharacter : public CsC_AvObject
{
public:
    NamedCharacter(const wchar_t* szName, uint32_t nModel) : m_strName(szName), m_nModel(nModel) {}
    const wchar_t* GetName() override { return m_strName.c_str(); }
    uint32_t GetModelID() override { return m_nModel; }
    void SetAnimation(int32_t nAniID, float) override { kAnimations.push_back(nAniID); }
    bool AddEffect(const char* szFile, float, uint32_t, bool) override
    {
        kEffects.emplace_back(szFile);
        return true;
    }
    void SetModel(uint32_t nModel) { m_nModel = nModel; }

    std::vector<int32_t> kAnimations;
    std::vector<std::string> kEffects;

private:
    std::wstring m_strName;
    uint32_t m_nModel;
};

// The player's characters as the character seam's fake gives them: the tamer and the partner with their
// labels, the tamer's skill list; the partner fights when kSeam's kInBattle says so.
class NamingCharacters final
{
public:
    NamingCharacters();
    NamingCharacters(const NamingCharacters&) = delete;
    NamingCharacters& operator=(const NamingCharacters&) = delete;

    NamedCharacter kTamer{L"Taichi", 80002};
    NamedCharacter kPartner{L"Koromon", 32001};
    cCharLabel kTamerLabel;
    cCharLabel kPartnerLabel;
    cSkillList kSkills;
    FakeCharacters kSeam;
};

class NamingTest : public FontTest
{
protected:
    // The events the naming windows fire.
    static constexpr int kEvents[] = {133, 238, 242, 413};

    void SetUp() override;
    void TearDown() override;

    // The cursor at a screen point in a button state.
    void Cursor(CsPoint kPoint, int nState);
    // The centre of a control on the screen.
    static CsPoint Centre(const cWindow& kControl);
    // An item slot record.
    static cItemData Item(uint32_t nId, uint32_t nCount = 1);
    // A primary click at a screen point over frames of the window's mouse pass.
    void Click(CsPoint kAt, const std::function<int()>& fnFrame) { ClickFrames(*m_pCursor, kAt, fnFrame); }
    // Codes printed since the last call.
    std::vector<int> TakePrinted();

    FakeMessageBoxes m_kMessages;
    std::set<int> m_kOpensBox;  // printing these codes opens a box of the code
    std::vector<std::wstring> m_kTextArguments;  // the text argument of each code printed with one
    std::unique_ptr<GameEventRecorder> m_pRecorder;
    std::unique_ptr<GameEventLog> m_pEvents;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<DialogManager> m_pManager;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<NamingCharacters> m_pSeam;

private:
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
