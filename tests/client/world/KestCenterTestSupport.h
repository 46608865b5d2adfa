#pragma once
// What the enchant card scene's tests share: the room and highlight models written with the engine's NIF
// writer, a world whose picks and a camera whose moves the test drives, the player's partner copies the
// scene asks for, world hooks that stand for the enchant window and the maps, plain windows for the types
// the scene opens and closes, and the common set-up (1024 x 768, client clock, cursor, settings and
// sound).

#include "SceneTestSupport.h"
#include "SkillUseTestSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_World.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/scenes/CKestCenter.h"

#include "support/client/FakeCameraView.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeInterfaceHost.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"
#include "support/client/RoomSceneFakes.h"
#include "support/ui/UITestSupport.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kest_test {

using scene_test::SetSceneCharacters;
using scene_test::SceneTables;
using scene_test::SoundFixture;
using scene_test::StandingCharacter;
using scene_test::TestEventObject;
using test::NamedCallLog;
using test::SceneCamera;

// The pedestal nodes of the written room: where they stand and the half side of their squares.
inline const NiPoint3 kBoxPos[2] = {NiPoint3(100.0f, 200.0f, 50.0f), NiPoint3(-300.0f, 400.0f, 60.0f)};
inline constexpr float kBoxHalf = 60.0f;
inline constexpr float kPartnerSize = 50.0f; // the pedestal partners' size value

// Writes the room below the folder: "ehchant_terminal", "exit" and the pedestals (each a square of
// geometry, so it has a bound) as named children of the first object; the two highlights as plain nodes.
// Without bPedestals the room has no pedestal nodes.
void WriteRoomModels(const std::filesystem::path& kFolder, bool bPedestals = true);

// The world's picks through a screen point ("pick <node name>") and the game clock.
class PickWorld : public test::FakeWorld, public NamedCallLog
{
public:
    // A hit when the node's name is in kHits.
    bool PickRay(NiAVObject* pNode, int32_t nScreenX, int32_t nScreenY) override;
    double GetGameTime() override { return 2.5; }

    std::set<std::string> kHits;
    std::vector<std::string> kPicked; // the names of the nodes picked at
};

// A pedestal partner: size value 50, its animations, effects, updates and drawing recorded.
class PedestalPartner : public StandingCharacter
{
public:
    explicit PedestalPartner(const NiPoint3& kPos);
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    bool AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent) override;
    void Update(float fDeltaTime, int32_t nUnused) override;
    int32_t Render() override;
    std::vector<TestEventObject::sEFFECT> kEffects;
    int nUpdates = 0;
    int nRenders = 0;
};

// The windows the scene opens and closes keep only what they were opened with.
using skill_use_test::PlainWindow;

// The common set-up: UI test screen (1024 x 768), the room files in the current folder, the clock at 1000,
// the cursor, the settings and sound, the window manager with plain windows of the zone map (14), target
// (5), tamer status (52), channel bar (96), bags (50) and enchant (66), two bags, the flow manager.
class KestCenterTest : public test::UITest
{
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool WithPedestals() const { return true; }

    // Connected to a game server (a bare game client) or not.
    void Connect();
    // One frame with the cursor at the point and the button state, and the mouse over no window.
    void Frame(float fDeltaTime, CsPoint kPoint = {0, 0}, int nButton = CCursor::NONE);
    // The time moves on by milliseconds.
    void Wait(uint32_t nMilliseconds) { m_kClock.uNow += nMilliseconds; }
    // The scene set up and dealt: every card in place and the countdown started.
    void DealCards();
    // A card's middle.
    CsPoint CardPoint(int i) const;
    bool Shown(int nType, int nSub = 0) const { return m_kManager.IsShowWindow(nType, nSub); }
    void OpenShown(int nType, int nSub = 0) { m_kManager.OpenWindow(nType, nSub, 0, false); }

    test::FakeClientClock m_kClock{1000};
    PickWorld m_kWorld;
    SceneCamera m_kCamera;
    StandingCharacter m_kTamer{L"Hero", 80001, NiPoint3(0.0f, 0.0f, 0.0f)};
    StandingCharacter m_kPartner{L"Agu", 31001, NiPoint3(0.0f, 0.0f, 0.0f)};
    // The character seam's fake: the player's characters, local partner copies made on demand (owned in
    // m_kCopies, named "copy 1", "copy 2", ...) and the partner's enchant levels.
    test::FakeCharacters m_kSeam;
    std::vector<std::unique_ptr<PedestalPartner>> m_kCopies;
    // The world hooks' fake: the enchant window sends and has a partner selected; deletions are kept.
    test::FakeWorldHost m_kHooks;
    test::FakeInterfaceHost m_kInterface;
    test::FakeMessageBoxes m_kMessages;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    std::unique_ptr<SceneTables> m_pTables;
    std::unique_ptr<SoundFixture> m_pSound;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cCliGame> m_pGame;
    CKestCenter m_kScene;
};

} // namespace kest_test
