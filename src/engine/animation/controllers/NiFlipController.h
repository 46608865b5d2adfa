#pragma once
// Flip-book animation: switches one texture map of a texturing property through a list of textures
// (flames, water, blinking signs). The float interpolator yields an image number: the value plus
// 0.01, truncated toward zero, taken as an unsigned number and held to the last image of the list
// (so a value of -2 shows the last image, while -1 still shows image 0).
//
// The texture slot names the map: below 1024 the base map of that index, 1024 + n shader map n.
// A slot without a map changes nothing.
//
// Files up to 10.1.0.103 store a first key time and a time per image instead of an interpolator; the
// loader turns them into step keys (one per image, plus one holding the last image at the end).

#include "engine/animation/controllers/NiFloatInterpController.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTRefArray.h"
#include "engine/main/image/NiTexture.h"

#include <cstdint>

class NiTexturingProperty;

class NiFlipController : public NiFloatInterpController {
    NI_DECLARE_STREAMABLE(NiFlipController)

public:
    static constexpr uint32_t SHADER_MAP_SLOT_BASE = 1024;  // slot 1024 + n: shader map n
    static constexpr uint32_t MAX_TEXTURES = 0xFFFF;        // the list's 16-bit count

    NiFlipController();
    ~NiFlipController() override;

    uint32_t GetTextureSlot() const { return m_uiTextureSlot; }
    void SetTextureSlot(uint32_t slot);
    uint32_t GetCurrentImage() const { return m_uiCurrentImage; }

    // The list of images: its size counts empty slots too.
    uint32_t GetTextureCount() const { return m_kTextures.GetSize(); }
    NiTexture* GetTextureAt(uint32_t index) const;  // null outside the list
    // Stores `texture` (counted) at `index`, growing the list to index + 1 when needed; false (nothing
    // stored) at or past MAX_TEXTURES.
    bool PutTexture(NiTexture* texture, uint32_t index);

    // --- NiTimeController operations ---
    void Update(float time) override;

    // --- NiInterpController / NiFloatInterpController operations ---
    const char* GetControllerKey() const override;  // the slot as decimal text, made once
    // A NiBlendFloatInterpolator that takes only its highest-weighted input: images do not blend.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiTexturingProperty
    void ReadTargetValue(float& value) const override;              // the current image

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the slot and the same textures
    // The NiSingleInterpController block, the slot (uint32), [up to 10.1.0.103: the first key time
    // and the time per image], the texture count (uint32, at most MAX_TEXTURES) and a link per texture.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // each link must name a texture (or none)
    bool RegisterForSave(NifStream& stream) override;  // then every texture
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // and the same slot; the lists are not compared
    // Debug lines: the NiFloatInterpController ones, nothing of its own.

private:
    // Step keys for files up to 10.1.0.103: key i at first + i * step holds image i, and one more key
    // at first + n * step holds the last image. The interpolator over them becomes the controller's.
    void SynthesizeOldKeys(float firstKeyTime, float timePerImage, uint32_t count);
    // Puts image `image` of the list into the map the slot names, when the target has that map.
    void ApplyImage(NiTexturingProperty& property, uint32_t image) const;

    NiTRefArray<NiTexture> m_kTextures;
    uint32_t m_uiCurrentImage = 0;
    uint32_t m_uiTextureSlot = 0;
    mutable NiSharedString m_kControllerKey;  // made on first request
};

using NiFlipControllerPtr = NiPointer<NiFlipController>;
