#pragma once
// The guild's two rank windows, opened from the guild window's management tab and closed with it. They
// observe nothing: each opening reads the rank titles (event 279) and descriptions (event 280) from the
// guild model, and closing resets them so that the next opening reads them again.
//   cGuildSet (type 80, "GuildSet"): the master picks one of the five ranks and starts renaming it or
//   rewriting its description in the naming dialog (purposes 121 and 122), which then owns the change.
//   cRankView (type 81, "RankView"): the five ranks with their default titles, the guild's titles and
//   the descriptions.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <cstdint>
#include <memory>
#include <string>

class cButton;
class cComboBox;

namespace guild_ranks {
constexpr int32_t kRankCount = 5;
// The guild's title (event 279) or description (event 280) of a rank; empty when none was received.
std::wstring Title(int32_t nRank);
std::wstring Description(int32_t nRank);
// The fixed title of a rank 1-5.
const wchar_t* DefaultTitle(int32_t nRank);
} // namespace guild_ranks

class cGuildSet : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_GUILD_SET;
    static constexpr const char* kWindowName = "GuildSet";
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 80;
    static constexpr CsPoint kRanksAt{15, 40}; // the rank combo

    cGuildSet();
    ~cGuildSet() override;

    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override { ResetWindow(); }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    int GetSelectedRank() const { return m_nRank; }
    cComboBox* GetRankCombo() const { return m_pRanks.get(); }
    // The rank picked in the combo, as its selection would.
    void SelectRank(int32_t nRank);
    // "명칭 변경" (purpose 121) or "내용 변경" (122): the naming dialog for the selected rank, then closed.
    void OpenRankDialog(int nPurpose);
    cButton* GetTitleButton() const { return m_pTitle; }
    cButton* GetDescButton() const { return m_pDesc; }

private:
    cButton* m_pClose = nullptr;
    cButton* m_pTitle = nullptr;
    cButton* m_pDesc = nullptr;
    std::unique_ptr<cComboBox> m_pRanks;
    int32_t m_nRank = 1;
};

class cRankView : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_RANK_VIEW;
    static constexpr const char* kWindowName = "RankView";
    static constexpr int kWidth = 424;
    static constexpr int kHeight = 180;
    static constexpr int kColumnWidth = 109;

    cRankView();
    ~cRankView() override;

    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override { ResetWindow(); }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    const cStringList& GetRows() const { return m_kRows; }

private:
    cButton* m_pClose = nullptr;
    cStringList m_kRows;
};
