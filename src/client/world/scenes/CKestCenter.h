#pragma once
// The enchant card scene (g_pKestCenter): a room placed far below the world in which the player enchants
// a partner through a card game. Two copies of the player's partner stand on pedestals; the terminal and
// the exit door can be clicked. At the terminal the enchant window (type 66) and the bags open; its
// enchant button deals fourteen cards (StartShuffle), the player picks one within ten seconds and the
// server's answer (ShowSuccess, ShowFail) turns the cards and plays the result for five seconds.
//
// While the scene runs the shell's scene mode is 3: the in-game controller updates and draws it instead of
// the world. The card-game states (2 to 4) hide the window manager's interface; the cards then take the
// cursor's button state themselves. The enchant card flow makes the scene when it begins (Init) and ends
// it (Exit, ReleaseSprites, deletion) when it ends.
//
// Files: CKestCenter.cpp (life, set-up, room and pedestals, exit), CKestCenter_update.cpp (the frame by
// state, deal, countdown, choice and results), CKestCenter_render.cpp (sprites and drawing).
// Main thread only; the pedestal partners load on the character loader's thread and are drawn only once
// fully loaded.

#include "client/network/port/WindowTypes.h"
#include "client/shell/cTickTimer.h"
#include "client/shell/contents/IUIContentObserver.h"

#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>

class CKestCenterContents;
class CsC_AvObject;
class CsC_NodeHolder;
class cSprite;
class cSpriteAni;

// One card: its place on the screen when dealt and where it is drawn while it is dealt.
struct sENCHANT_CARD
{
    int32_t nLeft = 0;
    int32_t nTop = 0;
    int32_t nRight = 0;
    int32_t nBottom = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    uint8_t bSuccess = 0;
};

class CKestCenter : public NiMemObject, public IUIContentObserver<CKestCenterContents>
{
public:
    static constexpr int kCardCount = 14;
    static constexpr int kCardColumns = 7; // card i lies in row i / 7, column i mod 7
    static constexpr int kCardWidth = 130;
    static constexpr int kCardHeight = 190;
    static constexpr int32_t kSceneMode = 3;
    static constexpr int32_t kFlowID = 10;
    static constexpr uint32_t kChooseTime = 10000; // milliseconds
    static constexpr uint32_t kResultTime = 5000;
    static constexpr int kRefusedMessage = 10004;
    static constexpr int32_t kPedestalAni = 901101;
    static constexpr float kRoomDepth = -100000.0f;

    // Room view, terminal view, dealing, choosing, result.
    enum eSTATE : int32_t { STATE_ROOM = 0, STATE_TERMINAL = 1, STATE_DEAL = 2, STATE_CHOOSE = 3, STATE_RESULT = 4 };
    enum eHOVER : int32_t { HOVER_NONE = 0, HOVER_TERMINAL = 1, HOVER_EXIT = 2 };
    // The six frame animations, in the order the scene keeps them.
    enum eANI : int { ANI_CARD_BACK = 0, ANI_SUCCESS_CARD, ANI_FAIL_CARD, ANI_SELECT, ANI_SUCCESS_BANNER,
                      ANI_FAIL_BANNER, ANI_COUNT };

    CKestCenter();
    ~CKestCenter() override; // leaves its content's observers when bound
    CKestCenter(const CKestCenter&) = delete;
    CKestCenter& operator=(const CKestCenter&) = delete;

    // --- content 19 ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override; // nothing
    // Keeps content 19 of the contents registry; true when found.
    virtual bool BindContents();

    // --- life (CKestCenter.cpp) ---
    // SetupScene, then the sprites and animations.
    void Init();
    void SetupScene();
    // Camera eases toward the room (2000) or the terminal (300).
    void SetRoomView();
    void SetTerminalView();
    // Back to the world: mode 0, the world camera, the sounds and music, the pedestal partners deleted.
    void Exit();
    // The three node holders cleared, the sprites and animations deleted.
    void ReleaseSprites();
    // The enchant window closes: back to the room view, the bags closed.
    void ReturnToRoom();

    // --- the card game (CKestCenter_update.cpp) ---
    // Once a frame in mode 3 with the window manager's result (3: the mouse is over no window).
    void Update(float fDeltaTime, int nMouseResult);
    void StartShuffle();
    void StartCountdown();
    // Sends the chosen card through the enchant window; without a game connection the fail result at
    // once. A refused send shows message 10004 when bShowMessage.
    void SendChoice(bool bShowMessage);
    // The server's answer for the enchanted stat kind (0 to 3).
    void ShowSuccess(int32_t nStatKind);
    void ShowFail(int32_t nStatKind);
    // The fail effect and voice alone.
    void PlayFailEffect();

    // --- drawing (CKestCenter_render.cpp) ---
    void Render();

    // --- state ---
    int32_t GetState() const { return m_nState; }
    int32_t GetHover() const { return m_nHover; }
    int32_t GetHoverCard() const { return m_nHoverCard; }
    int32_t GetChosenCard() const { return m_nChosenCard; }
    uint8_t GetResult() const { return m_bResult; }
    bool AreWindowsOpened() const { return m_bWindowsOpened != 0; }
    float GetTargetDistance() const { return m_fTargetDistance; }
    const sENCHANT_CARD& GetCard(int i) const { return m_akCard[i]; }
    CsC_AvObject* GetPedestal(int i) const { return m_apPedestal[i]; }
    CsC_NodeHolder* GetRoom() const { return m_pRoom.get(); }
    CKestCenterContents* GetContents() const { return m_pContents; }
    cSprite* GetNumerals() const { return m_pNumerals.get(); }
    cSprite* GetTopPanel() const { return m_pTopPanel.get(); }
    cSprite* GetBottomPanel() const { return m_pBottomPanel.get(); }
    cSpriteAni* GetAni(int nAni) const { return m_apAni[nAni].get(); }
    // Milliseconds left on the scene timer; 0 once it ran out.
    uint32_t GetTimerRemaining() const;

private:
    // --- CKestCenter.cpp ---
    bool LoadRoom();
    // The partner of pedestal nIndex at its node; the first placed partner fixes the scale of both.
    void PlacePedestal(int nIndex, const char* szNode, float& fScale);
    void CloseBags();
    // --- CKestCenter_update.cpp ---
    // False when the exit was clicked (the flow is popped and the frame ends).
    bool UpdateRoom(float fDeltaTime, int nMouseResult);
    void UpdateTerminal(float fDeltaTime);
    void UpdateDeal(float fDeltaTime);
    void UpdateChoose(float fDeltaTime);
    void UpdateResult(float fDeltaTime);
    void UpdateObjects(float fDeltaTime);
    void ShowResult(bool bSuccess, int32_t nStatKind);
    void MarkSuccessCards(int nExtra);
    void StartTimer(uint32_t nMilliseconds);
    bool IsTimerRunning() const;
    // --- CKestCenter_render.cpp ---
    void BuildSprites();
    void RenderCountdown();
    void RenderResultCards();
    bool IsSecondPedestalShown() const;

    CKestCenterContents* m_pContents = nullptr;
    std::unique_ptr<CsC_NodeHolder> m_pRoom;
    int32_t m_nHover = HOVER_NONE;
    std::unique_ptr<CsC_NodeHolder> m_pTerminalLight;
    std::unique_ptr<CsC_NodeHolder> m_pExitLight;
    NiPoint3 m_kDefaultPoint{0.0f, 0.0f, 0.0f}; // the world camera's target when the scene ends
    float m_fTargetDistance = 0.0f;
    float m_fYawSpeed = 0.0f;
    float m_fPitchSpeed = 0.0f;
    std::unique_ptr<cSprite> m_pNumerals;
    std::unique_ptr<cSprite> m_pTopPanel;
    std::unique_ptr<cSprite> m_pBottomPanel;
    std::unique_ptr<cSprite> m_pSuccessStill;
    std::unique_ptr<cSprite> m_pFailStill;
    std::unique_ptr<cSpriteAni> m_apAni[ANI_COUNT];
    uint8_t m_bSavedAmbient = 0;
    float m_fSavedMinDistance = 0.0f;
    float m_fSavedMaxDistance = 0.0f;
    uint8_t m_bResult = 0;
    uint8_t m_bWindowsOpened = 0;
    uint32_t m_nLastSecond = 0;
    int32_t m_nHoverCard = -1;
    int32_t m_nChosenCard = -1;
    uint8_t m_bTimerOn = 1;
    cTickTimer m_kTimer;
    // The enchant window took a choice of this round, and the time-out drew its one random card: either
    // way the scene then waits for the answer and sends nothing more.
    uint8_t m_bRequestSent = 0;
    uint8_t m_bTimeoutDrawn = 0;
    CsC_AvObject* m_apPedestal[2] = {};
    int32_t m_nState = STATE_ROOM;
    sENCHANT_CARD m_akCard[kCardCount];
};

extern CKestCenter* g_pKestCenter;
