#pragma once
// The help window's title list: one entry per help record in table order, each its title's text, and
// the selection image behind every entry (cell 0 for the selected one, cell 1 for the others).

#include "client/table/CsHelp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class cHelpText_Title : public NiMemObject
{
public:
    static constexpr int kEntryHeight = 20;
    static constexpr int kNone = -1;

    struct sENTRY
    {
        std::unique_ptr<cText> pText;
        const CsHelp::sHELP* pRecord = nullptr;
    };

    cHelpText_Title() = default;
    cHelpText_Title(const cHelpText_Title&) = delete;
    cHelpText_Title& operator=(const cHelpText_Title&) = delete;

    // The selection image and an entry for each record of the help table; nothing selected.
    void Create();
    void Delete();
    // The entries and their selection images from the window's position.
    void Render(int x, int y);
    void ResetDevice();

    // Marks the entry; its record, or null (and nothing marked) out of range.
    const CsHelp::sHELP* SelectIndex(int nIndex);
    // Marks the entry of the record id; null when no record has it (the selection stays).
    const CsHelp::sHELP* SelectById(int32_t nID);

    int GetSelected() const { return m_nSelected; }
    int GetCount() const { return static_cast<int>(m_kEntries.size()); }
    const sENTRY& GetEntry(int nIndex) const { return m_kEntries[static_cast<size_t>(nIndex)]; }
    cSprite* GetSelectImage() const { return m_pSelect.get(); }

private:
    std::unique_ptr<cSprite> m_pSelect;
    std::vector<sENTRY> m_kEntries;
    int m_nSelected = kNone;
};
