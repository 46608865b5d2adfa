#pragma once
// The fixture of the partner storage window's tests: the archive fixture (a live game connection, the
// player data, the tables and the content; a storage of 35 slots) with the content in a contents registry, the real window 83
// registered, the rich-text pools and parser, the cursor, a model table for the creatures, a UI text
// table whose templates show their tags' values, the world hooks' fake handing out a portrait and the
// character seam's fake with the player's tamer (its place and its skill list).

#include "ArchiveTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ModelTable.h"
#include "client/ui/CFont.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/windows/character/CPelkoArchiveViewer.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/skills/cSkillList.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeUiHost.h"
#include "support/client/FakeWorldHost.h"
#include "support/engine/TestRenderer.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>
#include <utility>
#include <vector>

class cGridListBoxItem;

namespace archive_test {

// The model table of the creatures (models 61001 to 61003: scale 0.5, height 2), as g_pModelTable.
class ArchiveModels
{
public:
    ArchiveModels();
    ~ArchiveModels();
    ArchiveModels(const ArchiveModels&) = delete;
    ArchiveModels& operator=(const ArchiveModels&) = delete;

private:
    CsC_ModelTable m_kModels;
    CsC_ModelTable* m_pSaved;
};

// What the windows' texts need to hold their strings: a 1024 x 768 screen, the recording renderer, the
// shared quad properties and the engine's first font (the Gothic test face), put back afterwards.
class ViewerText
{
public:
    ViewerText();
    ~ViewerText();
    ViewerText(const ViewerText&) = delete;
    ViewerText& operator=(const ViewerText&) = delete;

private:
    test::FakeUiHost m_kHost;
    NiPointer<test::TestRenderer> m_spRenderer;
    test::TempDir m_kFolder;
    CFont m_kFont;
    int m_nSavedWidth = 0;
    int m_nSavedHeight = 0;
};

class ArchiveViewerTest : public ArchiveTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the storage at the NPC with the list (opened slots, records) and answers the list's wait.
    CPelkoArchiveViewer* OpenAtNpc(int nOpened,
                                   const std::vector<std::pair<uint32_t, std::shared_ptr<sStartCharacterEntry>>>& kRecords,
                                   const std::vector<std::pair<uint32_t, int32_t>>& kIncubating = {});
    // The window 83 the manager holds, or null.
    CPelkoArchiveViewer* Window() const;
    // The cursor at a point in a button state, then the window's mouse pass; its answer.
    int Mouse(CsPoint kPoint, int nState);
    // The screen point of the middle of a grid cell (by position).
    CsPoint CellPoint(int nPosition);
    // The storage indexes of the cells (by position) and their enabled flags.
    std::vector<int> CellIndexes() const;
    std::vector<bool> CellEnabled() const;
    // Draws the window once without a device (places the cells and rows).
    void Draw();

    CNpc m_kNpc;
    std::unique_ptr<ViewerText> m_pText;
    // The player's tamer as the character seam's fake tells it: its place and its skill list.
    CsC_AvObject m_kTamer;
    cSkillList m_kTamerSkills;
    std::unique_ptr<test::FakeCharacters> m_pSeam;
    // The world hooks' fake hands out m_kPortrait (while m_bPortraits) and counts the releases.
    cCharImage m_kPortrait;
    bool m_bPortraits = true;
    std::unique_ptr<test::FakeWorldHost> m_pHooks;
    std::unique_ptr<ArchiveModels> m_pModels;
    std::unique_ptr<test::UITextTable> m_pTexts;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    CPelkoArchiveContents* m_pContents = nullptr; // the registry's

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

} // namespace archive_test
