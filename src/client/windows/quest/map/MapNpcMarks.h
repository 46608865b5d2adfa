#pragma once
// The NPC marks of the map windows: one mark per NPC placement of the shown map, taken from one shared
// pool (g_pMapNpcMarkPool, made with the window manager and freed at its teardown, so a window that
// rebuilds for another map reuses the marks of the last one), and the choice of the icon an NPC shows
// on a map (a cell of the mini-map icon sheet, cIcon::SHEET_MINIMAP: 22 x 16 cells, five to a row).
// Main thread only.

#include "client/shell/cBlockPool.h"
#include "client/table/CsNpcMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/windows/InterfaceParts.h"

#include <cstdint>
#include <vector>

class CNpc;

// One NPC placement of a map; the mark owns nothing.
struct sMapNpcMark
{
    const CsNpcMng::sNPC* pRecord = nullptr; // the NPC table's record of the placement's NPC id
    CNpc* pNpc = nullptr;                    // the NPC object of that id, when the NPC manager holds it
    float x = 0.0f;                          // the placement in world units
    float y = 0.0f;
};

using MapNpcMarkList = std::vector<sMapNpcMark*>;

// The shared pool: blocks of 16, 32, 64 ... marks, never freed one by one. A mark given back twice is
// refused (the block pool's rule), so it can never sit in two windows' lists.
class cMapNpcMarkPool
{
public:
    static constexpr int kFirstBlock = 16;
    // The window manager makes and frees the pool as one of its screen-wide parts.
    static constexpr int kInterfacePart = UI::PART_MAP_POOL;
    static sINTERFACE_PART_HANDLERS PartHandlers();

    cMapNpcMarkPool() : m_kMarks(kFirstBlock) {}

    // One more block of block-size cleared marks, all free; the next block is twice as large.
    void Grow() { m_kMarks.Grow(); }
    // The mark at the back of the free list, after growing when none is free.
    sMapNpcMark* Acquire() { return m_kMarks.Take(); }
    // Back to the back of the free list.
    void Release(sMapNpcMark* pMark) { m_kMarks.Give(pMark); }
    // Every mark of the list back to the pool; the list is emptied.
    void ReleaseAll(MapNpcMarkList& kList);

    size_t GetFreeCount() const { return m_kMarks.GetFreeCount(); }
    size_t GetCapacity() const { return m_kMarks.GetCapacity(); }
    int GetBlockSize() const { return m_kMarks.GetBlockSize(); } // of the next growth

private:
    cBlockPool<sMapNpcMark> m_kMarks;
};

extern cMapNpcMarkPool* g_pMapNpcMarkPool;

// The pool with its first block of 16 marks (a pool made already is kept).
void CreateMapNpcMarkPool();
// Every block and the pool freed.
void DestroyMapNpcMarkPool();
// The list's marks back to the pool (nothing without a pool: its marks went with it).
void ReleaseMapNpcMarks(MapNpcMarkList& kList);

// The list is refilled with one mark per NPC placement of the map (the map NPC table's order). With
// bQuestOnly only NPCs that exist and carry quest information keep their mark. Nothing without a pool.
void BuildMapNpcMarks(uint32_t nMapID, MapNpcMarkList& kList, bool bQuestOnly);

// Where an icon is asked for: the mini map falls back to the NPC type's icon; the small map and the
// zone map show only quest icons.
enum eMAP_ICON_USE : int { MAP_ICON_MINI = 0, MAP_ICON_QUEST_ONLY = 1 };
constexpr int kNoMapIcon = -1;
// The NPC record's hidden-on-map value: the maps neither mark nor list the NPC.
constexpr int32_t kNpcHiddenOnMap = 1;

// The quest mark values (the first word of an NPC's quest information) that have a map icon.
enum eMAP_QUEST_MARK : uint32_t {
    MAP_MARK_COMPLETE = 2,   // a quest ready to be completed here
    MAP_MARK_MAIN = 16,      // a main or tutorial quest to accept
    MAP_MARK_SUB = 32,       // a sub quest to accept
    MAP_MARK_EVENT = 64,     // an event quest to accept
    MAP_MARK_REPEAT = 128,   // a daily, repeat or fusion quest to accept
};
constexpr int kTalkTargetIcon = 2; // the NPC is the talk target of a quest in progress

// The icon cell of a quest mark value, or kNoMapIcon.
int GetQuestMarkMapIcon(uint32_t nMark);
// The icon cell of an NPC type on the mini map, or kNoMapIcon.
int GetNpcTypeMapIcon(int32_t nNpcType);
// The icon of the mark's NPC, or kNoMapIcon: none for a record hidden on maps, a missing record or
// NPC, or an NPC whose display conditions are not met; then the talk target's icon, the quest mark's,
// and on the mini map the NPC type's.
int GetNpcMapIcon(const sMapNpcMark& kMark, eMAP_ICON_USE eUse);
