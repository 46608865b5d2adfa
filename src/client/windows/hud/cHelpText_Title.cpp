/*
 * Builds one text per help record and draws them as a column, each row over a cell of one shared
 * sprite. Create fills the entries from the global help table, Render places them from the
 * window's position, and the two Select calls set the index that decides which cell a row gets.
 * Entries only borrow their record pointers, so they must not outlive the table's records.
 */
#include "client/windows/hud/cHelpText_Title.h"

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <utility>

namespace {

constexpr int kSelectW = 86, kSelectH = 22, kSecondCellY = 24;
constexpr int kSelectX = 6, kSelectY = 37;  // from the window, for entry 0
constexpr int kTextX = 21, kTextY = 41;
constexpr int kTextSize = 9;
constexpr float kGrey = 0.98f;

} // namespace

void cHelpText_Title::Create()
{
    // Makes a repeated Create start from an empty list instead of adding the same titles again.
    Delete();
    m_pSelect = std::make_unique<cSprite>();
    m_pSelect->Init(nullptr, 0, 0, kSelectW, kSelectH, "Help\\Title_Sel.tga", false, 1.0f, 1.0f, 1.0f);
    if (g_pHelp == nullptr)
        return;
    for (const auto& pHelp : g_pHelp->GetHelpList()) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(kTextSize, kGrey, kGrey, kGrey);
        kInfo.SetText(pHelp->kHeader.szTitle);
        sENTRY kEntry;
        kEntry.pText = std::make_unique<cText>();
        kEntry.pText->Init(nullptr, 0, 0, kInfo, false);
        kEntry.pRecord = pHelp.get();
        m_kEntries.push_back(std::move(kEntry));
    }
}

void cHelpText_Title::Delete()
{
    m_kEntries.clear();
    m_nSelected = kNone;
    m_pSelect.reset();
}

void cHelpText_Title::Render(int x, int y)
{
    const float fInvW = m_pSelect != nullptr ? m_pSelect->GetInvTexWidth() : 0.0f;
    const float fInvH = m_pSelect != nullptr ? m_pSelect->GetInvTexHeight() : 0.0f;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_pSelect != nullptr) {
            // In the image the upper cell covers rows 0 to 22 and the lower one 24 to 46; the
            // inverse texture size turns these into texture coordinates.
            const float fTop = i == m_nSelected ? 0.0f : kSecondCellY * fInvH;
            // Entry 2 lands at y + 37 + 20 * 2 = y + 77. The image is 22 high and the step 20, so
            // neighbouring rows overlap by 2.
            m_pSelect->RenderAtUV(x + kSelectX, y + kSelectY + kEntryHeight * i, 0.0f, fTop, kSelectW * fInvW,
                                  fTop + kSelectH * fInvH);
        }
        m_kEntries[static_cast<size_t>(i)].pText->RenderAt(x + kTextX, y + kTextY + kEntryHeight * i);
    }
}

void cHelpText_Title::ResetDevice()
{
    if (m_pSelect != nullptr)
        m_pSelect->ResetDevice();
    for (sENTRY& kEntry : m_kEntries)
        kEntry.pText->ResetDevice();
}

const CsHelp::sHELP* cHelpText_Title::SelectIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    m_nSelected = nIndex;
    return m_kEntries[static_cast<size_t>(nIndex)].pRecord;
}

const CsHelp::sHELP* cHelpText_Title::SelectById(int32_t nID)
{
    // The first record with the id wins, and SelectIndex does the marking for both ways of
    // selecting.
    for (int i = 0; i < GetCount(); ++i)
        if (m_kEntries[static_cast<size_t>(i)].pRecord->kHeader.nNumber == nID)
            return SelectIndex(i);
    return nullptr;
}
