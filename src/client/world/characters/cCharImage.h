#pragma once
// The three portrait sprites (large, medium, small) of one model, for windows such as the target
// window and the quick slots. The portrait cache builds one per model id from the model's portrait
// files, counts its users and frees it some time after the last release (hence the count and the tick).

#include "client/ui/cSprite.h"

#include "client/ui/UITypes.h"

#include <cstdint>
#include <memory>

class cCharImage
{
public:
    enum eSIZE : int32_t { SIZE_LARGE, SIZE_MEDIUM, SIZE_SMALL, SIZE_COUNT };
    // The size drawn for a requested size of (0, 0).
    static constexpr int kDefaultSize[SIZE_COUNT][2] = {{83, 72}, {50, 43}, {35, 35}};
    static_assert(sizeof(kDefaultSize) / sizeof(kDefaultSize[0]) == SIZE_COUNT);

    explicit cCharImage(uint32_t nModelID = 0) : m_nModelID(nModelID) {}

    // Draws the sprite at the position with the size; (0, 0) draws the default size. A missing sprite
    // draws nothing.
    void RenderLarge(const CsPoint& kPos, const CsPoint& kSize) { RenderSprite(SIZE_LARGE, kPos, kSize); }
    void RenderMedium(const CsPoint& kPos, const CsPoint& kSize) { RenderSprite(SIZE_MEDIUM, kPos, kSize); }
    void RenderSmall(const CsPoint& kPos, const CsPoint& kSize) { RenderSprite(SIZE_SMALL, kPos, kSize); }
    // Lets each sprite recompute its screen placement (after a resolution change).
    void ResetPosition();

    // Takes ownership of the sprite of one size (null removes it).
    void SetSprite(eSIZE eSize, std::unique_ptr<cSprite> pSprite);
    cSprite* GetSprite(eSIZE eSize) const;

    uint32_t GetModelID() const { return m_nModelID; }
    int32_t m_nRefCount = 0;
    uint64_t m_nLastReleaseTick = 0;

private:
    void RenderSprite(eSIZE eSize, const CsPoint& kPos, const CsPoint& kSize);

    uint32_t m_nModelID = 0;
    std::unique_ptr<cSprite> m_pSprites[SIZE_COUNT];
};
