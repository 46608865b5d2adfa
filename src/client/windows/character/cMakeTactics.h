#pragma once
// The incubator window (type 64, "MakeTactics"): the egg slot and the backup disk slot, the egg's level
// gauge, a live view of the incubator model, the chance game's result line and the buttons that drive the
// hatching model (MakeTacticsContents, content 25): register an egg, insert data of the chosen grade,
// register or cancel a backup disk, remove or return the egg, play the chance game and receive the hatched
// partner under a new name (the naming dialog's hatching purpose is this window, cCreateName::cHatching).
//
// The incubator is the NPC the talk window gives SetTarget, or the portable incubator model (NPC 90126 at
// slot 126) placed at the tamer when an item or the server opens the window. While a result plays the
// action buttons wait for both the model's animation (ApplyInsertResult) and the gauge to come to rest.
// While the model waits for an insertion's answer the window refuses to close.
//
// Files: cMakeTactics.cpp (life, frame, mouse, drawing), cMakeTactics_buttons.cpp (modes and button
// actions, registering items), cMakeTactics_results.cpp (insertion results and hatching),
// cMakeTactics_gauge.cpp (the level gauge).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/windows/system/cCreateName.h"

#include <array>
#include <cstdint>
#include <memory>

class CsC_AvObject;
class MakeTacticsContents;
class cButton;
class cRenderTex;
class cSprite;
struct cItemData;
class cInventoryItemTaker;

class cMakeTactics : public cBaseWindow,
                     public IUIContentObserver<MakeTacticsContents>,
                     public cCreateName::cHatching
{
public:
    static constexpr int kWindowType = WT_MAKE_TACTICS;
    // RegisterWindow's role: the bag's item taker while this window is in use (HatchingWindows.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr int kWidth = 237;
    static constexpr int kHeight = 380;
    static constexpr uint32_t kPortableNpcID = 90126;
    static constexpr uint32_t kPortableSlot = 126;
    static constexpr float kNpcRange = 500.0f;
    static constexpr float kPortableRange = 5000.0f;
    static constexpr int kPortableItemType = 77;
    static constexpr int kPortableItemSubType = 1;
    static constexpr float kMusicVolume = 0.1f;
    static constexpr int kReceiveLevel = 3;   // receiving is offered from this level
    static constexpr int kChanceBelowLevel = 4;  // the chance game is offered below this level
    // Messages.
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgInventoryFull = 11015;
    static constexpr int kMsgRemoveEgg = 20004;
    static constexpr int kMsgNoMercenaryPlace = 20007;
    static constexpr int kMsgLevelFirst = 20008;  // 20008-20012 for levels 1-5
    static constexpr int kMsgEggBroken = 20015;
    static constexpr int kMsgInsertFailed = 20016;
    static constexpr int kMsgTutorialRuns = 30412;
    static constexpr int kMsgBackupUsed = 30503;
    static constexpr int kMsgChanceCost = 30540;
    static constexpr int kMsgChanceTooEarly = 30542;
    static constexpr int kMsgConfirmInsert = 30054;
    // Animations of the incubator model and the tamer.
    enum eANI : int32_t {
        ANI_PLACED = 902903,
        ANI_SUCCESS = 902904,
        ANI_FAILED = 902905,
        ANI_CLOSE = 902906,
        ANI_EMPTY = 902907,
        ANI_BROKEN = 902909,
        ANI_TAMER_SUCCESS = 901112,
        ANI_TAMER_BROKEN = 901113,
    };
    // The insertion results (pending result).
    enum eRESULT : int32_t {
        RESULT_NONE = 0,
        RESULT_BROKEN = 1,
        RESULT_FAILED = 2,
        RESULT_SUCCESS = 3,
        RESULT_BACKUP_USED = 4,
    };

    // The level gauge: a bar whose top moves between the tops of levels 0-5 and whose colour fades.
    struct sLEVEL_GAUGE
    {
        enum eSTATE : int32_t { IDLE = 0, RISE = 1, RISE_FALL_BACK = 2, FALLING = 3, RISE_DROP = 4, DROPPING = 5 };
        static constexpr std::array<int32_t, 6> kTops = {169, 136, 103, 70, 37, 0};
        static constexpr int kBarX = 17;
        static constexpr int kBarY = 46;
        static constexpr int kBarWidth = 35;

        int32_t nState = IDLE;
        int32_t nLevel = 0;
        int32_t nTarget = 0;
        float fTop = 169.0f;
        float fTargetTop = 169.0f;
        float fDelay = 0.0f;
        int32_t nStep = 0;
        cSprite* pBar = nullptr;  // owned by the window's controls; null before Create
        std::array<float, 4> afColourStep{};
        std::array<float, 4> afColour{0.239f, 1.0f, 1.0f, 1.0f};
        std::array<float, 4> afReadColour{};
        std::array<float, 4> afTargetColour{};
        uint8_t bRising = 0;
        int32_t nChannel = 0;
        uint8_t bFading = 0;
        uint8_t bMoving = 0;

        static float TopOf(int32_t nLevel);
        // Rests at the level at once (level = target, top = its top).
        void Jump(int32_t nLevel);
        // Starts a move one level up in a state (RISE, RISE_FALL_BACK or RISE_DROP), fading toward red.
        void Start(int32_t nState);
        void StartFade(float r, float g, float b, float a);
        // One frame: the bar placed, the fade and the move advanced. True when resting with no fade.
        bool Update(float fDeltaTime);
        // The bar's place and colour.
        void PlaceBar() const;
    };

    cMakeTactics();
    ~cMakeTactics() override;

    // --- cBaseWindow, in slot order ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void OnUnlockAll() override;  // the waiting ends and the window closes without its sound
    bool Close(bool bSound = true) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;
    void ResetChildPosition() override;

    // --- IUIContentObserver: notification 4, the chance result ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- cCreateName::cHatching ---
    void StartHatching(const wchar_t* szName) override { OnNameEntered(szName); }
    uint32_t GetBackupDisk() const override;
    void ResetBackupDisk() override { ResetBackupButton(); }

    // --- entry points ---
    // The incubator: an NPC (talk window), or none and portable (an item or the server opened it).
    void SetTarget(CsC_AvObject* pNpc, bool bPortable);
    // The server's insertion result (1 broken, 2 failed, 3 success, 4 failed with the disk used).
    void OnInsertResult(int32_t nType);
    // Applies the pending result: the model's result animation ended, or the window goes.
    void ApplyInsertResult();
    void ClearWaiting();
    // An inventory item offered by right click or by drop.
    void RegisterItem(int32_t nIndex);
    void OnNameEntered(const wchar_t* szName);
    void ResetBackupButton();
    int32_t GetBackupItem() const;
    cItemData* GetEggRecord() const;
    // The OK of box 30054: the backup disk is used by the insertion.
    void ConsumeBackupDisk();
    // The OK of box 20004 (with send): the egg leaves the incubator.
    void DiscardEgg(bool bSend);
    // The OK of box 30054: the insertion goes out and the window waits (true); false without a connection,
    // when nothing is taken and nothing plays.
    bool SendInsertData();

    // --- the buttons (cMakeTactics_buttons.cpp) ---
    void OnDataButton();
    void OnGradeButton();
    void OnBackupButton();
    void OnRemoveButton();
    void OnReceiveButton();
    void OnChanceButton();
    void Refresh();
    void RelabelData();
    void RefreshChance();
    void PlaceEggFrom(int32_t nIndex);
    void PlaceBackupFrom(int32_t nIndex);

    // --- what tests and the tutorial read ---
    MakeTacticsContents* GetContents() const { return m_kContents; }
    cButton* GetBackupButton() const { return m_pBackup; }
    cButton* GetDataButton() const { return m_pData; }
    cButton* GetRemoveButton() const { return m_pRemove; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetReceiveButton() const { return m_pReceive; }
    cButton* GetGradeButton() const { return m_pGrade; }
    cButton* GetChanceButton() const { return m_pChance; }
    const sLEVEL_GAUGE& GetGauge() const { return m_kGauge; }
    sLEVEL_GAUGE& GetGauge() { return m_kGauge; }
    const cStringList& GetChanceText() const { return m_kChanceText; }
    int32_t GetPendingResult() const { return m_nPendingResult; }
    bool IsBackupRegistered() const { return m_bBackupRegistered != 0; }
    bool IsNoEggMode() const { return m_bNoEggMode != 0; }
    bool IsCancelMode() const { return m_bCancelMode != 0; }
    bool IsPortable() const { return m_bPortable != 0; }
    CsC_AvObject* GetNpc() const { return m_pNpc; }
    CsC_AvObject* GetPortableModel() const { return m_pPortableModel; }
    cRenderTex* GetPreview() const { return m_pPreview.get(); }
    float GetSavedMusicVolume() const { return m_fSavedMusicVolume; }
    // The NPC table id the requests name (0 for the portable incubator).
    uint32_t GetNpcID() const;
    static CsRect EggSlot() { return {18, 231, 50, 263}; }
    static CsRect BackupSlot() { return {18, 279, 50, 311}; }

private:
    void EnterEggMode();
    void EnterNoEggMode();
    void SetCancelMode(bool bCancel);
    void SetBackupLabel(bool bRegistered);
    // The buttons wait while a result plays.
    void LockButtons();
    void UnlockButtons();
    void PlayModelAnim(int32_t nAniID);
    // The incubator model: the NPC, else the portable model.
    CsC_AvObject* Model() const;
    bool IsInRangeOfIncubator() const;
    void ShowTooltip(CsPoint kAt, cItemData* pRecord, int nGrade);

    ContentsBinding<MakeTacticsContents> m_kContents;
    cButton* m_pBackup = nullptr;   // the controls are owned by the script
    cButton* m_pData = nullptr;
    cButton* m_pRemove = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pReceive = nullptr;
    cButton* m_pGrade = nullptr;
    uint8_t m_bBackupRegistered = 0;
    uint8_t m_bNoEggMode = 1;
    uint8_t m_bCancelMode = 1;
    sLEVEL_GAUGE m_kGauge;
    std::unique_ptr<cRenderTex> m_pPreview;
    uint8_t m_bPortable = 0;
    uint8_t m_bGaugeIdle = 1;
    float m_fSavedMusicVolume = 1.0f;
    cStringList m_kChanceText;
    int32_t m_nPendingResult = RESULT_NONE;
    CsC_AvObject* m_pNpc = nullptr;
    CsC_AvObject* m_pPortableModel = nullptr;
    cButton* m_pChance = nullptr;
};
