#pragma once
// The accessory window (type 136, "Accessory"), in one of two modes chosen by its open value.
// Appraisal (open value 0): a small progress bar while the server appraises an accessory; it closes with
// message 30601 once the bar has run 1.667 s and the answer has come (the item use sent the request).
// Enchant (open value = inventory index + 1): the player places an accessory (item types 28-30) and an
// enchant stone (110); the stone's type (1-4, the item table's stone map) decides what the enchant does to
// the accessory's two ratings and its option list. A box confirms, StartEnchant sends packet 3969 and
// plays the accessory's effect on the player's tamer, and 1.667 s later, once the answer has come, the
// result is written into the inventory and reported.
// The protocol's answers write straight into the accessory record and the done flag (SetResult).
//
// Files: cAccessory.cpp (modes, controls, frame, drawing, life), cAccessory_rules.cpp (placing items, the
// mouse, the enchant button's rules, StartEnchant), cAccessory_results.cpp (results, option lines).

#include "client/network/port/WindowTypes.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CsC_EffectObject;
class cRenderTex;

class cAccessory : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_ACCESSORY;
    static constexpr float kRunTime = 1.667f;  // seconds the bar and the effect run at least
    static constexpr int kBarRange = 1667;
    static constexpr int kOptionCount = 8;
    static constexpr int kMaxFirstRating = 200;
    // Item types.
    static constexpr int kTypeNecklace = 28;
    static constexpr int kTypeRing = 29;
    static constexpr int kTypeEarring = 30;
    static constexpr int kTypeStone = 110;
    // Messages.
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgNotAppraised = 11014;
    static constexpr int kMsgPartialStack = 20030;
    static constexpr int kMsgCannotEnchant = 31003;
    static constexpr int kMsgAppraised = 30601;
    static constexpr int kMsgAskPower = 30602;
    static constexpr int kMsgPowerDone = 30603;
    static constexpr int kMsgPowerRefused = 30604;
    static constexpr int kMsgAskOptions = 30605;
    static constexpr int kMsgOptionsDone = 30606;
    static constexpr int kMsgOptionsRefused = 30607;
    static constexpr int kMsgAskValue = 30608;
    static constexpr int kMsgValueDone = 30609;
    static constexpr int kMsgValueRefused = 30610;
    static constexpr int kMsgAskRenewal = 30611;
    static constexpr int kMsgRenewalDone = 30612;
    static constexpr int kMsgRenewalRefused = 30613;
    static constexpr int kMsgPercentDone = 30615;

    enum eMODE : int32_t { MODE_APPRAISAL = 0, MODE_ENCHANT = 1 };
    enum eSTONE : int32_t { STONE_NONE = 0, STONE_POWER = 1, STONE_RENEWAL = 2, STONE_OPTIONS = 3, STONE_VALUE = 4 };

    cAccessory();
    ~cAccessory() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;  // enchant mode while idle: closes with sound

    // --- operations (cAccessory_rules.cpp) ---
    // The inventory window's right click asks while the window is shown.
    static bool CanOffer(int nItemType);
    // A dropped item may be placed: 10004 while disabled, 11014 for an unappraised accessory.
    bool CheckItem(int nIndex) const;
    // Places an inventory item (count nCount) as the accessory or the stone.
    void Register(int nIndex, int nCount);
    // The enchant button: the stone type's rule, a confirmation box or a refusal.
    void OnEnchantButton();
    // The OK of boxes 30602, 30605, 30608 and 30611.
    void StartEnchant();
    // The option line shows option nIndex (-1: blank).
    void ShowOption(int nIndex);
    // A copy of the accessory record (the option popup lists its options).
    cItemData GetOptionData() const { return m_kAccessory; }
    // The server's answer: the new ratings and options (written into the accessory record) and, for an
    // appraisal, the appraised position; done is set.
    void SetResult(uint16_t nPosition, uint8_t nFirst, uint8_t nSecond, const std::array<uint16_t, 8>& kKinds,
                   const std::array<uint16_t, 8>& kValues);

    // --- results (cAccessory_results.cpp) ---
    void ApplyResult();
    // An option's line as the window shows it; empty for a kind outside 1-12.
    static std::wstring OptionLine(int nKind, int nValue);
    // An option's name in result messages; bNewList: the list of new options of 30606.
    static std::wstring ResultName(int nKind, bool bNewList);

    // --- state ---
    int32_t GetMode() const { return m_nMode; }
    bool IsRunning() const { return m_bRunning != 0; }
    bool IsDone() const { return m_bDone != 0; }
    // Busy for item moves and uses: running or holding a result.
    bool IsBusy() const { return m_bRunning != 0 || m_bDone != 0; }
    float GetTimer() const { return m_fTimer; }
    int32_t GetStoneType() const { return m_nStoneType; }
    int32_t GetStoneIndex() const { return m_nStoneIndex; }
    int32_t GetAccessoryIndex() const { return m_nAccessoryIndex; }
    const cItemData& GetStone() const { return m_kStone; }
    const cItemData& GetAccessory() const { return m_kAccessory; }
    int32_t GetSelectedOption() const { return m_nSelectedOption; }
    const std::wstring& GetOptionLineText() const { return m_strOptionLine; }
    const char* GetShownEffectFile() const { return m_pcEffectFile; }
    CsC_EffectObject* GetShownEffect() const { return m_pEffect; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetEnchantButton() const { return m_pEnchant; }
    cButton* GetOptionButton() const { return m_pOption.get(); }
    cProgressBar* GetBar() const { return m_pBar.get(); }
    bool HasStone() const { return m_kStone.m_nType != 0; }
    bool HasAccessory() const { return m_kAccessory.m_nType != 0; }
    // The slot rectangles (window coordinates).
    static CsRect StoneSlot() { return {201, 104, 233, 136}; }
    static CsRect AccessorySlot() { return {85, 104, 117, 136}; }

private:
    void CreateAppraisal();
    void CreateEnchant(int nIndex);
    void UpdateAppraisal(float fElapsed);
    void UpdateEnchant(float fElapsed);
    void RenderAppraisal();
    void RenderEnchant();
    void RemoveStone();
    void RemoveAccessory();
    // Over a placed item's slot: a right press takes it out, other states but a left press show its tooltip.
    bool SlotMouse(const CsRect& kSlot, bool bStone);
    // The shown effect while the tamer still holds it at its index; null otherwise.
    CsC_EffectObject* LiveEffect() const;
    int32_t StoneAmount() const;
    int32_t AccessoryMaximum() const;
    uint16_t AccessoryType() const;  // the placed accessory's item type; 0 without one

    int32_t m_nMode = MODE_APPRAISAL;
    uint8_t m_bRunning = 0;
    uint8_t m_bDone = 0;
    std::unique_ptr<cSprite> m_pBarBack;  // owned (appraisal)
    std::unique_ptr<cSprite> m_pBarMask;  // owned (appraisal)
    std::unique_ptr<cProgressBar> m_pBar; // owned (appraisal)
    float m_fTimer = 0.0f;
    std::unique_ptr<cSprite> m_pStoneFrame;     // owned (enchant)
    std::unique_ptr<cSprite> m_pAccessoryFrame; // owned (enchant)
    cItemData m_kStone{};
    cItemData m_kAccessory{};
    int32_t m_nStoneType = STONE_NONE;
    int32_t m_nStoneIndex = -1;
    int32_t m_nAccessoryIndex = -1;
    std::unique_ptr<cButton> m_pOption;     // owned
    std::unique_ptr<cSprite> m_pOptionBack; // owned
    int32_t m_nSelectedOption = 0;
    int32_t m_nSelectedValue = 0;
    cButton* m_pClose = nullptr;
    cButton* m_pEnchant = nullptr;
    std::unique_ptr<cText> m_pEnchantLabel;   // owned
    std::unique_ptr<cText> m_pStoneLabel;     // owned
    std::unique_ptr<cText> m_pAccessoryLabel; // owned
    std::unique_ptr<cText> m_pOptionLine;     // owned
    std::wstring m_strOptionLine;
    int32_t m_nEffectIndex = -1;
    std::unique_ptr<cRenderTex> m_pPreview;
    CsC_EffectObject* m_pEffect = nullptr;  // the tamer's, while it shows
    const char* m_pcEffectFile = nullptr;
};
