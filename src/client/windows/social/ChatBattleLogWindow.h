#pragma once
// The battle log panel (type 153, "ChatBattleLogWindow"): one line for each combat result the chat model
// passes on from game event 37 (notification 3353) in which the player's partner or tamer takes part:
// damage dealt and taken, critical hits, misses, dodges, blocks, absorption, healing and kills. A line
// waits for the result's delay before it shows (a kill line 0.1 s longer); rows run oldest first, at
// most 25. Lines are built only while the panel is shown; the main panel's battle-log box opens it.
//
// Files: ChatBattleLogWindow.cpp (the panel, the pending lines), ChatBattleLogWindow_lines.cpp (reading
// a result and choosing its line).

#include "client/network/port/WindowTypes.h"
#include "client/windows/social/ChatBase.h"

#include <cstdint>
#include <list>
#include <memory>

class CsC_AvObject;

class ChatBattleLogWindow : public ChatBase
{
public:
    static constexpr int kWindowType = WT_CHAT_BATTLE_LOG;
    static constexpr const char* kWindowName = "ChatBattleLogWindow";
    static constexpr int kRowLimit = 25;
    static constexpr int kWrapWidth = 348;
    static constexpr int kTextLimit = 127; // characters of a line
    static constexpr float kKillDelay = 0.1f;

    // A line waiting for its delay.
    struct sPENDING
    {
        float fDelay = 0.0f; // seconds
        float afColour[3] = {};
        wchar_t szText[kTextLimit + 1] = {};
    };

    // One combat result as notification 3353 carries it.
    struct sRESULT
    {
        uint16_t nActor = 0;
        int32_t nHitResult = 0;
        int32_t nCode = 0; // skill code, or a buff id in its low 16 bits
        uint16_t nTarget = 0;
        int32_t nAction = 0;
        float fDelay = 0.0f;
        int32_t nAmount = 0;
        uint8_t bKilled = 0;
    };

    ChatBattleLogWindow();
    ~ChatBattleLogWindow() override; // writes record 2 back

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;

    // --- ChatBase ---
    void RenderRows() override;
    virtual void OnRowsAddedEx(int nCount);

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The result's fields, read one by one; missing ones stay 0.
    static sRESULT ReadResult(ContentsStream& kStream);
    // The line of a result (empty text when its combination has none); false when neither the actor nor
    // the target is the player's partner and the actor is not the player's tamer.
    static bool BuildLine(const sRESULT& kResult, CsC_AvObject* pActor, CsC_AvObject* pTarget, sPENDING& kLine);
    // The kill line of a result; false when neither side is the player's partner.
    static bool BuildKillLine(CsC_AvObject* pActor, CsC_AvObject* pTarget, sPENDING& kLine);

    const std::list<std::unique_ptr<sPENDING>>& GetPending() const { return m_kPending; }

private:
    void AddRow(const sPENDING& kLine);

    std::list<std::unique_ptr<sPENDING>> m_kPending;
};
