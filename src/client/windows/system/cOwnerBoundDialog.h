#pragma once
// The lifecycle shared by the small input dialogs that live outside the window manager's map (the money
// amount dialog, the store quantity and price dialog, the stack split picker): at most one instance per
// class, held by the class's global pointer (T::Global()), owned by a window named by its type and sub id.
// The owner opens it with NewInstance and drives it from its own operations: UpdateInstance from its
// Update, UpdateInstanceMouse from its mouse pass (non-zero: the dialog took the mouse), RenderInstance
// from its Render and DeleteInstanceOf from its Destroy.
//
// A dialog closes itself (cBaseWindow::Close); the object stays until the owner's next update call or
// DeleteInstanceOf deletes it. The inherited Create(open value) builds nothing: each dialog builds in its
// own Create with parameters, which stores the owner at its end. Main thread only.
//
// T provides: static T*& Global(); void Create(int nOwnerType, int nOwnerSubID, Args...).

#include "client/ui/cBaseWindow.h"

#include <utility>

class cButton;

namespace OwnerBoundDialog {
// True while the owner window is shown with its enable flag clear: a dialog holds it already.
bool IsOwnerHeld(int nOwnerType, int nOwnerSubID);
// The frame's elapsed seconds handed to a dialog's Update.
float* FrameElapsed();
// Leaves any open render-target group, so that the dialog draws into the back buffer.
void LeaveRenderTarget();
// The button reported a click in its mouse pass (false for none).
bool IsClicked(cButton* pButton);
// Asks the chat model to close its input line (game event 35: kind 0, code 3345, no text, flag 0), so that
// typed numerals reach the dialog.
void CloseChatInput();
} // namespace OwnerBoundDialog

template <class T> class cOwnerBoundDialog : public cBaseWindow
{
public:
    // Refused while the owner is held; otherwise the existing dialog (whoever owns it) is deleted, the new
    // one is made and stored in the global before its Create runs.
    template <class... ARGS> static void NewInstance(int nOwnerType, int nOwnerSubID, ARGS&&... kArgs)
    {
        NewInstancePrepared([](T&) {}, nOwnerType, nOwnerSubID, std::forward<ARGS>(kArgs)...);
    }
    // The same; kPrepare runs on the new dialog after it is stored in the global and before its Create
    // (a value Create reads that is not one of its arguments).
    template <class PREPARE, class... ARGS>
    static void NewInstancePrepared(PREPARE&& kPrepare, int nOwnerType, int nOwnerSubID, ARGS&&... kArgs)
    {
        if (OwnerBoundDialog::IsOwnerHeld(nOwnerType, nOwnerSubID))
            return;
        DeleteInstance();
        T::Global() = new T;
        kPrepare(*T::Global());
        T::Global()->Create(nOwnerType, nOwnerSubID, std::forward<ARGS>(kArgs)...);
    }

    static bool DeleteInstance()
    {
        T*& pInstance = T::Global();
        if (pInstance == nullptr)
            return false;
        T* pGone = pInstance;
        pInstance = nullptr;
        delete pGone;
        return true;
    }

    // False without a dialog of this owner; deletes a dialog that is no longer shown (false).
    static bool UpdateInstance(int nOwnerType, int nOwnerSubID)
    {
        T* pInstance = T::Global();
        if (pInstance == nullptr || !pInstance->IsOwner(nOwnerType, nOwnerSubID))
            return false;
        pInstance->Update(OwnerBoundDialog::FrameElapsed());
        if (!pInstance->IsShowWindow()) {
            DeleteInstance();
            return false;
        }
        return true;
    }

    // The owner's dialog's mouse result (0 for another owner); a dialog no longer shown is deleted
    // whoever asks.
    static int UpdateInstanceMouse(int nOwnerType, int nOwnerSubID)
    {
        T* pInstance = T::Global();
        if (pInstance == nullptr)
            return 0;
        int nResult = 0;
        if (pInstance->IsOwner(nOwnerType, nOwnerSubID))
            nResult = pInstance->Update_ForMouse();
        if (T::Global() == nullptr)
            return 0;
        if (!T::Global()->IsShowWindow())
            DeleteInstance();
        return nResult;
    }

    static void RenderInstance(int nOwnerType, int nOwnerSubID)
    {
        T* pInstance = T::Global();
        if (pInstance == nullptr || !pInstance->IsOwner(nOwnerType, nOwnerSubID))
            return;
        OwnerBoundDialog::LeaveRenderTarget();
        pInstance->Render();
    }

    static bool DeleteInstanceOf(int nOwnerType, int nOwnerSubID)
    {
        T* pInstance = T::Global();
        if (pInstance == nullptr || !pInstance->IsOwner(nOwnerType, nOwnerSubID))
            return false;
        return DeleteInstance();
    }

    static bool IsInstanceOf(int nOwnerType, int nOwnerSubID)
    {
        const T* pInstance = T::Global();
        return pInstance != nullptr && pInstance->IsOwner(nOwnerType, nOwnerSubID);
    }

    int GetOwnerType() const { return m_nOwnerType; }
    int GetOwnerSubID() const { return m_nOwnerSubID; }
    bool IsOwner(int nOwnerType, int nOwnerSubID) const
    {
        return m_nOwnerType == nOwnerType && m_nOwnerSubID == nOwnerSubID;
    }

    void Create(int) override {}  // the dialogs build in their own Create

protected:
    void SetOwner(int nOwnerType, int nOwnerSubID)
    {
        m_nOwnerType = nOwnerType;
        m_nOwnerSubID = nOwnerSubID;
    }

private:
    // Until Create stores the owner, the dialog belongs to no window.
    int m_nOwnerType = -1;
    int m_nOwnerSubID = -1;
};
