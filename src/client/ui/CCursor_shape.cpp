// CCursor: the six cursor shapes and the system cursor.
#include "client/ui/CCursor.h"

#include "client/shell/ShellGlobals.h"

#include <windows.h>

#include <string>

namespace {

// Loads the six cursor shapes, picks one for the object under the mouse and switches the system
// cursor on and off. Init fills the handle array from the table below; SetShapeByTarget turns an
// object into an index, and SetShape makes it current through ApplyShapeHandle. While the cursor
// is hidden the shape is SHAPE_HIDDEN and shape changes are ignored, until ShowSystemCursor
// returns with the default shape.
struct sSHAPE_SOURCE
{
    const wchar_t* pcBaseName;
    int nResource;
};

// The order must follow eSHAPE, because Init uses the position as the shape index. Names carry no
// extension; LoadCursorShape adds it.
constexpr sSHAPE_SOURCE kShapes[CCursor::SHAPE_COUNT] = {
    {L"Data\\NP\\Cursor\\DEFAULT_CUR", 118},
    {L"Data\\NP\\Cursor\\HAND_CUR", 119},
    {L"Data\\NP\\Cursor\\OVREL_CUR", 123},
    {L"Data\\NP\\Cursor\\STORE_CUR", 124},
    {L"Data\\NP\\Cursor\\TALK_CUR", 125},
    {L"Data\\NP\\Cursor\\ATTACK_CUR", 120},
};

// Object class kinds and their shapes.
constexpr int kKindDroppedItem = 10;
constexpr int kKindTamer = 14;
constexpr int kKindMonster = 15;
constexpr int kKindNpc = 16;
constexpr int kKindHiredShop = 17;
constexpr int kNpcTrade = 1;
constexpr int kNpcEggTrade = 2;
constexpr uint32_t kStatePersonalShop = 4;

HWND GameWindow()
{
    return static_cast<HWND>(g_hAppWindow);
}

// The class cursor of the game window and the current cursor (null: none over the window).
void ApplyCursor(HCURSOR hCursor)
{
    // Windows puts the class cursor back when the mouse moves over the window, so setting only the
    // current cursor would not last.
    if (const HWND hWnd = GameWindow())
        SetClassLongPtrW(hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hCursor));
    SetCursor(hCursor);
}

} // namespace

void CCursor::Init(HINSTANCE__* hInstance)
{
    for (int i = 0; i < SHAPE_COUNT; ++i)
        LoadCursorShape(i, kShapes[i].pcBaseName, kShapes[i].nResource, hInstance);
    // The shape starts as SHAPE_HIDDEN although the cursor counts as shown, so the first Init
    // passes this test and applies the default. The handles must be loaded by then.
    if (m_bShowSystemCursor && m_nShape != SHAPE_DEFAULT)
        SetShape(SHAPE_DEFAULT);

    m_pWarehouse.reset(UI::GetCursorHost().CreateWarehouseView());

    // Cleared directly, not through ReleaseIcon, so the old slot record is not written to.
    m_nIconKind = ICON_NONE;
    m_bPressOutside = false;
    m_pIconSlot = nullptr;
}

void CCursor::LoadCursorShape(int nIndex, const wchar_t* pcBaseName, int nResource, HINSTANCE__* hInstance)
{
    if (nIndex < 0 || nIndex >= SHAPE_COUNT)
        return;
    const std::wstring kBase = pcBaseName != nullptr ? pcBaseName : L"";
    HCURSOR hCursor = LoadCursorFromFileW((kBase + L".Cur").c_str());
    if (hCursor == nullptr)
        hCursor = LoadCursorFromFileW((kBase + L".Ani").c_str());
    if (hCursor == nullptr)
        hCursor = LoadCursorW(hInstance, MAKEINTRESOURCEW(nResource));
    m_ahShape[static_cast<size_t>(nIndex)] = hCursor;
}

// SHAPE_HIDDEN (7) also gives null, which ApplyCursor takes as no cursor.
HICON__* CCursor::GetShapeHandle(int nIndex) const
{
    // Any index outside the six shapes names no cursor.
    if (nIndex < 0 || nIndex >= SHAPE_COUNT)
        return nullptr;
    return m_ahShape[static_cast<size_t>(nIndex)];
}

void CCursor::ApplyShapeHandle()
{
    ApplyCursor(GetShapeHandle(m_nShape));
}

void CCursor::SetShape(int nIndex)
{
    // A held icon keeps the cursor hidden, and moving over a target must not bring it back. An
    // unchanged index skips the system calls.
    if (!m_bShowSystemCursor || nIndex == m_nShape)
        return;
    m_nShape = nIndex;
    ApplyShapeHandle();
}

void CCursor::SetShapeByTarget(const void* pObject)
{
    UI::sCURSOR_TARGET kTarget;
    // Starts again from a fresh target, so that nothing a failed call wrote can choose the shape.
    if (pObject == nullptr || !UI::GetCursorHost().DescribeTarget(pObject, kTarget))
        kTarget = UI::sCURSOR_TARGET{};

    int nShape = SHAPE_DEFAULT;
    switch (kTarget.nClassKind) {
    case kKindDroppedItem:
        nShape = SHAPE_HAND;
        break;
    case kKindMonster:
        nShape = SHAPE_ATTACK;
        break;
    case kKindHiredShop:
        nShape = SHAPE_STORE;
        break;
    case kKindNpc:
        // A trading NPC looks like a shop, an egg trader has its own shape, and other types get
        // the talk shape.
        nShape = kTarget.nNpcType == kNpcTrade ? SHAPE_STORE : kTarget.nNpcType == kNpcEggTrade ? SHAPE_OVREL : SHAPE_TALK;
        break;
    case kKindTamer:
        // Only the shop bit counts: flags 6 (4 + 2) give the store shape, flags 3 (2 + 1) the
        // default.
        nShape = (kTarget.uStateFlags & kStatePersonalShop) != 0 ? SHAPE_STORE : SHAPE_DEFAULT;
        break;
    default:
        break;
    }
    SetShape(nShape);
}

// Calls do not add up: after several hides a single ShowSystemCursor is enough. The former shape
// is not remembered.
void CCursor::HideSystemCursor()
{
    if (!m_bShowSystemCursor)
        return;
    m_nShape = SHAPE_HIDDEN;
    m_bShowSystemCursor = false;
    ApplyCursor(nullptr);
}

void CCursor::ShowSystemCursor()
{
    if (m_bShowSystemCursor)
        return;
    m_bShowSystemCursor = true;
    if (m_nShape != SHAPE_DEFAULT) {
        // Set here without SetShape, so the handle is applied in the same step that ends the
        // hiding.
        m_nShape = SHAPE_DEFAULT;
        ApplyShapeHandle();
    }
}
