#pragma once
// The rating page (window 72, "OptionUserGrade"): read-only, the game's age rating in two pictures and
// four lines of text. It stays where it opens (not movable); OK and close return to the hub, which has
// no button for it (the graphics page reopens it after a screen change).

#include "client/network/port/WindowTypes.h"
#include "client/windows/system/option/cOptionBase.h"

#include <memory>

class cSprite;

class cOptionUserGrade : public cOptionBase
{
public:
    static constexpr int kWindowType = WT_OPTION_USERGRADE;
    static constexpr int kSpacerTitles = 9;  // empty rows that push the text below the pictures

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;  // also the pictures
    void Render() override;   // also the pictures
    void ResetDevice() override;
    void ResetChildPosition() override;

    cSprite* GetViolencePicture() const { return m_pViolence.get(); }
    cSprite* GetRatingPicture() const { return m_pRating.get(); }

private:
    std::unique_ptr<cSprite> m_pViolence;
    std::unique_ptr<cSprite> m_pRating;
};
