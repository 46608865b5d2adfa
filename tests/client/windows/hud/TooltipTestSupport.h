#pragma once
// The fixture of the tooltip tests: the test fonts (the engine's first font), the rich-text pools and the
// parser, a 1024 x 768 screen, the game clock set by the test, a pop-up menu whose open state the test
// sets, and the creature, item and monster tables the builders and the right-hand panel read, written by
// the table writer and installed as the table globals while the fixture lives.

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cString.h"
#include "client/windows/common/cTooltip.h"

#include "support/TempDir.h"
#include "support/ui/FontTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// The pop-up menu's open state, as the test sets it.
class PopUpMenuState final : public UI::IInterfaceHost
{
public:
    PopUpMenuState() : m_pReplaced(UI::SetInterfaceHost(this)) {}
    ~PopUpMenuState() override { UI::SetInterfaceHost(m_pReplaced); }
    PopUpMenuState(const PopUpMenuState&) = delete;
    PopUpMenuState& operator=(const PopUpMenuState&) = delete;

    bool IsPopUpMenuOpen() override { return bOpen; }
    bool bOpen = false;

private:
    UI::IInterfaceHost* m_pReplaced;
};

// The creature, item, monster and evolution tables, loaded from files written for them, installed while
// they live. An evolution line is its creatures in slot order (slot numbers from 1), the first the base.
class TooltipTables
{
public:
    TooltipTables(const std::vector<CsPelkoMng::sINFO>& kPelkos, const std::vector<CsItemMng::sINFO>& kItems,
                  const std::vector<CsMonsterMng::sINFO>& kMonsters,
                  const std::vector<std::vector<int32_t>>& kEvolutionLines = {});
    ~TooltipTables();
    TooltipTables(const TooltipTables&) = delete;
    TooltipTables& operator=(const TooltipTables&) = delete;

private:
    TempDir m_kDir;
    CsPelkoMng m_kPelkos;
    CsItemMng m_kItems;
    CsMonsterMng m_kMonsters;
    CsEvolutionMng m_kEvolution;
    CsPelkoMng* m_pSavedPelkos;
    CsEvolutionMng* m_pSavedEvolution;
    CsItemMng* m_pSavedItems;
    CsMonsterMng* m_pSavedMonsters;
};

class TooltipTest : public FontTest {
public:

    // A created tooltip.
    std::unique_ptr<cTooltip> MakeTooltip();
    // The texts of a line's text elements, joined.
    static std::wstring LineText(const cString* pLine);
    // Elements of a type on a line.
    static int CountElements(const cString* pLine, int nType);
    // The file of the first sprite element's sprite; empty when there is none.
    static std::string FirstSpriteFile(const cString* pLine);

protected:
    void SetUp() override;
    void TearDown() override;

    PopUpMenuState m_kPopUp;
    double m_dSavedTime = 0.0;
};

} // namespace test
