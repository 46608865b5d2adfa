#pragma once
// What a row of the list, grid list and tree boxes holds: one rich-text line and an optional user-data
// record, both owned, with the creator's id, the selection mark and the row height.

#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cString.h"
#include "engine/system/NiMemObject.h"

class cListRowItem : public NiMemObject
{
public:
    cListRowItem() = default;
    virtual ~cListRowItem();  // the line and the user data
    cListRowItem(const cListRowItem&) = delete;
    cListRowItem& operator=(const cListRowItem&) = delete;

    // Takes the line (null: nothing) and the row height becomes the line's height.
    void SetItem(cString* pLine);
    void SetUserData(CUSTOMDATA* pUserData);  // the old record is deleted

    cString* GetItem() const { return m_pItem; }
    // The line's first button element whose button is visible and whose rectangle holds the screen
    // point; null without one (or without a line).
    cString::sELEMENT* GetButtonElementAt(int x, int y) const;
    CUSTOMDATA* GetUserData() const { return m_pUserData; }

    int m_nID = -1;  // the creator's value
    bool m_bSelected = false;
    int m_nHeight = 0;

protected:
    // Deletes the line and the user data.
    void DeleteLine();

    cString* m_pItem = nullptr;         // owned
    CUSTOMDATA* m_pUserData = nullptr;  // owned
};
