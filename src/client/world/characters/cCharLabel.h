#pragma once
// The stack of world-space texts over a character: from bottom to top the guild line "<guild>", the
// name (with achievement or monster attribute icons beside it), the achievement title or the away
// notice, the rank mark and a second title line. Each character owns one as a member; its late render
// pass draws it.
//
// The flags remember which lines are wanted even while their texts are missing (a failed build) or lost
// (a device reset): every Render repairs them from the stored strings.
//
// Files: cCharLabel.cpp (the lines and their images), cCharLabel_render.cpp (colours, the size factor,
// placing and drawing). Main thread only.

#include "engine/main/math/NiColor.h"

#include <cstdint>
#include <memory>
#include <vector>

class CsC_AvObject;
class cText3D;

class cCharLabel
{
public:
    enum eFLAG : uint32_t {
        FLAG_NAME = 0x1,
        FLAG_TITLE = 0x2,
        FLAG_GUILD = 0x4,
        FLAG_GUILD_MARK = 0x8,  // the guild's mark picture is known (the guild window shows it)
        FLAG_ACHIEVEMENT = 0x10,
        FLAG_AWAY = 0x20,
    };

    // Field sizes with the terminator: longer texts are cut.
    static constexpr int kNameLength = 64;
    static constexpr int kGuildLength = 48;
    // Point sizes of the lines.
    static constexpr int kLargeFontSize = 31;  // name and title
    static constexpr int kSmallFontSize = 23;  // guild, achievement / away and mark
    // The shown away notice and its colour; the guild and party-member name colours.
    static constexpr wchar_t kAwayText[] = L"자리비움";
    static constexpr NiColor kAwayColor{0.98f, 0.1f, 0.1f};
    static constexpr NiColor kGuildColor{0.9529412f, 0.8941177f, 0.1647059f};
    static constexpr NiColor kPartyColor{0.1098039f, 0.4f, 0.7568628f};
    static constexpr NiColor kDefaultNameColor{0.5450981f, 0.9725490f, 0.0313726f};
    // Side of an attached icon, and the places of the six monster attribute icons around the name.
    static constexpr float kIconSize = 26.0f;
    static constexpr float kMonsterIconOffsets[6][2] = {{-36.0f, 5.0f}, {36.0f, 5.0f},  {-30.0f, 50.0f},
                                                       {30.0f, 50.0f},  {-30.0f, -50.0f}, {30.0f, -50.0f}};

    // The payload of the party's name-colour question: the owner's object id and the listener's answer.
    struct sPARTY_QUERY
    {
        uint32_t nObjectID = 0;
        bool bPartyMember = false;
    };

    cCharLabel();
    ~cCharLabel();  // Delete
    cCharLabel(const cCharLabel&) = delete;
    cCharLabel& operator=(const cCharLabel&) = delete;

    // --- life ---
    void Reset();  // every pointer and number zero, strings empty (the texts are not freed)
    void Init(CsC_AvObject* pOwner, const wchar_t* pName);
    void Delete();  // frees every text, then Reset

    // --- lines ---
    void SetName(const wchar_t* pName);
    void SetNameText(const wchar_t* pName) { SetName(pName); }
    void SetTitle(const wchar_t* pTitle);
    int SetGuildName(const wchar_t* pGuildName);  // 0 when ignored (null or empty), else 1
    void ClearGuildName();
    void SetAchievement(int32_t nAchieveID);
    void SetAway(bool bAway);
    void RefreshNameIcon();
    void SetMark(int32_t nKind);
    void SetMonsterIcons(int32_t nMonsterType);

    // --- colours and drawing ---
    void Refresh();
    void SetAlpha(float fAlpha);
    void Render();

    // --- queries ---
    // The overhead label of a character; null for none or one without a label.
    static cCharLabel* Of(CsC_AvObject* pObject);
    bool HasFlag(uint32_t uMask) const { return (m_uFlags & uMask) != 0; }
    void SetGuildMarkShown(bool bShown)
    {
        m_uFlags = bShown ? (m_uFlags | FLAG_GUILD_MARK) : (m_uFlags & ~static_cast<uint32_t>(FLAG_GUILD_MARK));
    }
    CsC_AvObject* GetOwner() const { return m_pOwner; }
    const wchar_t* GetName() const { return m_szName; }
    const wchar_t* GetTitle() const { return m_szTitle; }
    const wchar_t* GetGuildName() const { return m_szGuildName; }
    int32_t GetAchieveID() const { return m_nAchieveID; }
    int32_t GetMonsterType() const { return m_nMonsterType; }
    int32_t GetMarkKind() const { return m_nMarkKind; }
    int32_t GetGuildID() const { return m_nGuildID; }
    void SetGuildID(int32_t nGuildID) { m_nGuildID = nGuildID; }
    cText3D* GetNameText() const { return m_pNameText; }
    cText3D* GetTitleText() const { return m_pTitleText; }
    cText3D* GetAchieveText() const { return m_pAchieveText; }
    cText3D* GetGuildText() const { return m_pGuildText; }
    cText3D* GetMarkText() const { return m_pMarkText; }

    // --- placing ---
    // One text to draw and the height it is drawn at.
    struct sPLACED
    {
        cText3D* pText = nullptr;
        float fZ = 0.0f;
    };
    // The ready texts in drawing order (guild, name, achievement / away, mark, title) with their heights,
    // starting from fBaseZ, for the text size fSize.
    std::vector<sPLACED> Place(float fSize, float fBaseZ) const;
    // The text size at a camera distance: cube root of (d × d × 15) × size factor × 0.36.
    static float TextSize(float fDistance, float fLabelScale);
    // The raise between lines: k × sqrt(s) when s > 1, else k × s.
    static float Step(float k, float fSize);
    // A text is ready when its picture has a texture (one lost in a device reset has none).
    static bool IsReady(const cText3D* pText);

    // --- the process-wide size factor (1.0 at start) ---
    // Recomputed from the world camera's field of view; kept while there is no world camera.
    static void UpdateLabelScale();
    static float GetLabelScale();
    static void SetLabelScale(float fScale);

private:
    NiColor OwnerColor() const;
    // Builds a text of the size, colour and string; null when the build fails.
    static cText3D* BuildText(int nFontSize, const NiColor& kColor, const wchar_t* pText);
    // The string on an existing text (recoloured), or a new text in *ppText.
    static void ShowText(cText3D*& pText, int nFontSize, const NiColor& kColor, const wchar_t* pString);
    static void DeleteText(cText3D*& pText);
    // Attaches cell (nRow, nColumn) of the 16 × 16 icon sheet as an icon at the offset.
    static void AttachSheetIcon(cText3D* pText, int32_t nSheet, int32_t nRow, int32_t nColumn, float fX, float fY);
    void RebuildNameText();
    // Rebuilds a line that is missing or lost, when its flag wants it.
    void RepairLines();

    CsC_AvObject* m_pOwner = nullptr;
    cText3D* m_pNameText = nullptr;
    wchar_t m_szName[kNameLength] = {};
    uint32_t m_uFlags = 0;
    cText3D* m_pTitleText = nullptr;
    wchar_t m_szTitle[kNameLength] = {};
    cText3D* m_pAchieveText = nullptr;
    int32_t m_nAchieveID = 0;
    int32_t m_nMonsterType = 0;
    int32_t m_nGuildID = 0;
    cText3D* m_pGuildText = nullptr;
    wchar_t m_szGuildName[kGuildLength] = {};
    cText3D* m_pMarkText = nullptr;
    int32_t m_nMarkKind = 0;
};
