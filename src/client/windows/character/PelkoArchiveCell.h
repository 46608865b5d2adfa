#pragma once
// A cell (or row) of the partner storage window's grids whose pictures, texts and buttons are stacked
// at their own offsets from the cell's corner, rather than placed one after another along a line. The
// line and the controls it is given belong to the cell.

#include "client/ui/cGridListBox.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/cString.h"

#include <utility>
#include <vector>

class CUSTOMDATA;
class cSprite;

class PelkoArchiveCell : public cGridListBoxItem
{
public:
    PelkoArchiveCell(int nID, int nWidth, int nHeight);

    // Every element drawn from the cell's corner.
    void Render(int x, int y) override;

    cString& Line() { return *GetItem(); }
    // A picture of the interface folder (bInterfaceFolder) or of the given path, at its offset and size;
    // the control carries the user data when one is given.
    cSprite* AddPicture(const char* pcTexture, int x, int y, int nWidth, int nHeight, CUSTOMDATA* pData = nullptr,
                        bool bInterfaceFolder = true);
    // Empties the line.
    void Clear();
};

// The type icons of a creature (icon kind 22) in the order they are shown, as (group, cell): the
// attribute (group 0), each family that is set (group 1), each natural element that is set (group 2).
std::vector<std::pair<int, int>> CreatureTypeIcons(const CsPelkoMng::sINFO& kCreature);
