#pragma once
// The HUD frames' tests' set-up: the engine's first font, the rich-text pools and parser, a 1024 x 768
// screen, a cursor the test moves, the event bus with a log of the frames' events (the test's answerers
// fill query payloads as they fire), printed messages recorded, the window manager with stub windows
// for the types the main bar opens, the pop-up menu (g_pPopUpWindow) and the tooltip holder, the
// character manager and the player data (both empty).

#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cString;

namespace test {

class HudFramesTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window of the type (and sub id) through the manager and opens it.
    cBaseWindow* Open(int nType, int nSubID = 0, int nValue = 0);
    // The cursor at the point with the state, then the window's mouse pass; its answer.
    int Mouse(cBaseWindow& kWindow, CsPoint kPoint, int nState = CCursor::NONE);
    // Hover, press and release at the point: the buttons' click.
    void Click(cBaseWindow& kWindow, CsPoint kPoint);
    // Answers the query event by filling its payload.
    void Answer(int nEvent, std::function<void(void*)> fnAnswer) { m_kAnswers[nEvent] = std::move(fnAnswer); }
    int Fired(int nEvent) const { return m_pLog->Count(nEvent); }
    cTooltip& Tooltip() const { return *m_pTooltips->GetTooltip(); }
    // The main tooltip's lines, each as its texts joined.
    std::vector<std::wstring> TooltipLines() const;
    static std::wstring TextOf(const cString& kLine);

    FakeMessageBoxes m_kMessages;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<GameEventLog> m_pLog;
    std::map<int, std::function<void(void*)>> m_kAnswers;
    std::map<int, std::vector<int>> m_kInts;  // the int payloads fired (events 151, 226), by event
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CCharMng> m_pChars;
    std::unique_ptr<CDataMng> m_pData;

private:
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    CCharMng* m_pSavedChars = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test

#include "client/table/CsBaseMng.h"
#include "client/table/CsNatureMng.h"
#include "support/TempDir.h"

namespace test {

// The level bases (tamer and partner) and the nature relations the frames read, written by the table
// writer and installed as g_pBaseMng and g_pNatureMng while the holder lives.
class FrameTables
{
public:
    FrameTables(const std::vector<CsBaseMng::sLEVEL_BASE>& kTamerLevels,
                const std::vector<CsBaseMng::sLEVEL_BASE>& kPartnerLevels,
                const std::vector<CsNatureMng::sNATURE>& kNatures = {});
    ~FrameTables();
    FrameTables(const FrameTables&) = delete;
    FrameTables& operator=(const FrameTables&) = delete;

    // A level base of kind 1 for the level with the experience value.
    static CsBaseMng::sLEVEL_BASE Level(int nLevel, int64_t nExp);

private:
    TempDir m_kDir;
    CsBaseMng m_kBase;
    CsNatureMng m_kNature;
    CsBaseMng* m_pSavedBase;
    CsNatureMng* m_pSavedNature;
};

} // namespace test

#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "support/client/FakeWorldHost.h"

namespace test {

// A character of a class kind with a name and a stat block of its own (the player's tamer's kind for
// the player's tamer).
class FrameCharacter : public CsC_AvObject
{
public:
    FrameCharacter(int32_t nClass, const wchar_t* szName, uint16_t nId = 0) : m_nClass(nClass), m_strName(szName)
    {
        if (nClass == CHAR_CLASS_TAMER_USER)
            m_pBaseStat = new CTamerUser::sUSER_STAT(this);
        else
            m_pBaseStat = new sBASE_STAT(this);
        m_nId = nId;
    }
    int32_t GetClassID() const override { return m_nClass; }
    const wchar_t* GetName() override { return m_strName.c_str(); }
    int32_t GetID() override { return m_nId; }
    CTamerUser::sUSER_STAT& User() { return *static_cast<CTamerUser::sUSER_STAT*>(m_pBaseStat); }

private:
    int32_t m_nClass;
    std::wstring m_strName;
    int32_t m_nId = 0;
};

} // namespace test
