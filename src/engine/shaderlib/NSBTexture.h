#pragma once
// A texture of a binary-shader pass that is not bound to a texture stage of its own: its name, the
// stage index it was created at, and which texture feeds it (the same flags a texture stage has).

#include "engine/shaderlib/NSBString.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NSBStream;
class NiD3DPassStage;

class NSBTexture : public NiMemObject {
public:
    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    uint32_t GetStage() const { return m_uiStage; }
    void SetStage(uint32_t stage) { m_uiStage = stage; }
    uint32_t GetTextureFlags() const { return m_uiTextureFlags; }
    void SetTextureFlags(uint32_t flags) { m_uiTextureFlags = flags; }
    uint16_t GetObjTextureFlags() const { return m_usObjTextureFlags; }
    void SetObjTextureFlags(uint16_t flags) { m_usObjTextureFlags = flags; }

    // The stage takes the texture flags (except bit 28, which it keeps) and the object flags. True.
    bool FillDirect3DStage(NiD3DPassStage* stage) const;

    // --- binary shader files: name (text), stage, texture flags (u32), object texture flags (u16) ---
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    NSBString m_kName;
    uint32_t m_uiStage = 0;
    uint32_t m_uiTextureFlags = 0;
    uint16_t m_usObjTextureFlags = 0;
};
