#pragma once
// The purchase dialog's view of a gift: the single view's package, options and description (placed
// lower, under a friend combo) and the combo of the player's friends, filled from the model in list
// order with none chosen. The option shown is the one the purchase list holds, as in the single view:
// a list coming from another page may hold any option of the package, and the combo must show the one
// that is bought.

#include "client/windows/commerce/NewCashshopPurchaseSingleViewer.h"

#include <string>

class NewCashshopPresentViewer : public NewCashshopPurchaseSingleViewer
{
public:
    static constexpr CsPoint kFriendLabelAt{100, 115};
    static constexpr CsPoint kFriendsAt{120, 115};

    NewCashshopPresentViewer();
    ~NewCashshopPresentViewer() override { DeleteControls(); }

    void DeleteControls() override;
    void Create(cWindow* pParent) override;
    // The option combo, the friend combo (each when its answer is not -1), then the description list.
    int Update_ForMouse() override;
    void SetData(const std::list<int>& kPurchaseList) override;

    // The chosen friend's name; empty when none is chosen.
    std::wstring GetFriendName() const;

    cComboBox* GetFriendCombo() const { return m_pFriends; }

private:
    cComboBox* m_pFriends = nullptr;
};
