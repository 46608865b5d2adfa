#pragma once
// The cash shop's avatar preview: a copy of the player's tamer, owned here and never entered into the
// character manager, drawn into a render texture through slot camera 3 and turned by two held buttons
// (0.2 a frame), beside two columns with the icons of the 13 equipment slots (left 0, 1, 3, 2, 4, 5;
// right 8, 7, 9, 6, 10, 12, 11). At creation the avatar wears what the player wore when the shop opened;
// afterwards the model's notification 12 (slot, item) changes one part: slots 0-11 on the avatar and the
// icon, slot 12 (the device) only the icon. A right click on a column cell takes the part off, the two
// captioned buttons reset the preview or take everything off (the model answers each with 12).
//
// The avatar loads and is deleted on the character loader's threads: release hands it to the delete
// path (a kind-0 unit) and the viewer only reads its load state, under the object's lock. Without a
// render texture the preview shows no avatar; the icons and buttons still work.
//
// Files: NewCashshopEquipViewer.cpp (life, layout, part slots, notifications, mouse),
// NewCashshopEquipViewer_avatar.cpp (the avatar, its camera, update, drawing and release).

#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/ItemViewer.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/NewCashshopContents.h"

#include <map>
#include <memory>

class cButton;
class cGridListBox;
class cGridListBoxItem;
class cRenderTex;
class CTamer;
namespace UI {
class UIEventMng;
}

class NewCashshopEquipViewer : public ItemViewer
{
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 392;
    static constexpr int kPreviewCamera = 3;
    static constexpr float kTurnStep = 0.2f;
    static constexpr float kCameraDistance = 350.0f;
    static constexpr int kPartTimeOffset = 300; // seconds a previewed part lasts
    static constexpr int kAvatarSlots = 12;     // slots 0-11 dress the avatar; 12 is the device
    static constexpr int kIconSize = 32;
    static constexpr int kLeftSlots[] = {0, 1, 3, 2, 4, 5};
    static constexpr int kRightSlots[] = {8, 7, 9, 6, 10, 12, 11};

    // A column cell's user data: the item shown (0: nothing) and the equipment slot.
    struct EquipItemInfo : public CUSTOMDATA
    {
        EquipItemInfo(int nItem, int nSlotIn) : nItemID(nItem), nSlot(nSlotIn) {}
        int nItemID = 0;
        int nSlot = 0;
    };
    // What the viewer keeps of a slot (the cell owns the icon element).
    struct sPartSlot
    {
        int nSlot = 0;
        cGridListBoxItem* pCell = nullptr;
        cString::sICON* pIcon = nullptr;
    };

    NewCashshopEquipViewer(); // binds the model for notification 12
    ~NewCashshopEquipViewer() override;


    // --- cScriptUI ---
    // Destroy: the render texture, the observer, the part map, the avatar (Release), the controls.
    void DeleteScript() override;
    void UpdateScript(float fElapsed) override; // the controls, then the avatar
    void RenderScript() override;               // the avatar into its texture, then the panel
    void ResetDeviceScript() override;

    // --- NewCashshopPanel ---
    void Create(cWindow* pParent) override;
    // 1 when a column, a button or a held rotate button takes the mouse; 0 while hidden.
    int Update_ForMouse() override;

    // 12: slot and item, SetPart.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The slot's cell carries and shows the item (hidden for 0); a slot without a cell is ignored.
    void SetPartIcon(int nSlot, int nItemID);
    // Slots below 12 change that part of the avatar (lasting the server time + 300 s; 300 offline), then
    // the icon.
    void SetPart(int nSlot, int nItemID);
    // The avatar to the loader's delete path, the render texture deleted.
    void Release();
    // The part map emptied, then Release.
    void Clear();

    // --- what the window and tests read ---
    CTamer* GetAvatar() const { return m_pAvatar; }
    cRenderTex* GetRenderTex() const { return m_pRenderTex.get(); }
    float GetAngle() const { return m_fAngle; }
    cGridListBox* GetLeftColumn() const { return m_pLeft; }
    cGridListBox* GetRightColumn() const { return m_pRight; }
    cButton* GetResetButton() const { return m_pReset; }
    cButton* GetTakeOffAllButton() const { return m_pTakeOffAll; }
    cButton* GetRotateLeftButton() const { return m_pRotateLeft; }
    cButton* GetRotateRightButton() const { return m_pRotateRight; }
    const std::map<int, sPartSlot>& GetPartSlots() const { return m_kParts; }
    // The item a slot's cell carries; 0 without one.
    int GetPartItem(int nSlot) const;

private:
    // --- layout (NewCashshopEquipViewer.cpp) ---
    cGridListBox* AddColumn(CsPoint kAt, int nLayoutWidth);
    cButton* AddCaptionedButton(CsPoint kAt, const char* szTextKey);
    void BuildPartGrids();
    bool ColumnTakesMouse(cGridListBox* pColumn);
    void OnTakeOff(UI::UIEventMng* pSender, void* pArgument);
    void OnReset(UI::UIEventMng* pSender, void* pArgument);
    void OnTakeOffAll(UI::UIEventMng* pSender, void* pArgument);

    // --- the avatar (NewCashshopEquipViewer_avatar.cpp) ---
    void CreateRenderTex();
    void CreateAvatar();
    void ApplyWornParts();
    void AimCamera();
    // The rotation turned by the step: slot camera 3 on the avatar at the new angle, handed to the renderer.
    void Turn(float fStep);
    void UpdateAvatar(float fElapsed);
    void RenderAvatar();

    std::unique_ptr<cRenderTex> m_pRenderTex;
    CTamer* m_pAvatar = nullptr;
    cGridListBox* m_pLeft = nullptr;
    cGridListBox* m_pRight = nullptr;
    cButton* m_pReset = nullptr;
    cButton* m_pTakeOffAll = nullptr;
    cButton* m_pRotateLeft = nullptr;
    cButton* m_pRotateRight = nullptr;
    float m_fAngle = 0.0f;
    // How slot camera 3 is turned: along the avatar's reverse direction until a rotate button turns it.
    UI::sSUB_CAMERA_PLACEMENT m_kAim;
    std::map<int, sPartSlot> m_kParts;
};
