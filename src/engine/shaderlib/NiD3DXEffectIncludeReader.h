#pragma once
// The include handler of effect compilation: a name is read relative to the folder of the effect
// being compiled. A name that is absolute, has a drive or climbs out with ".." is refused, as file
// names from model files are; an include that is refused or cannot be read fails the compile (the
// compiler reports the include by name).

#include <d3dx9shader.h>

class NiD3DXEffectIncludeReader : public ID3DXInclude {
public:
    STDMETHOD(Open)(D3DXINCLUDE_TYPE type, const char* name, const void* parent, const void** data,
                    UINT* bytes) override;
    STDMETHOD(Close)(const void* data) override;

    // The drive and folder of the effect file about to be compiled.
    void SetBaseFolder(const char* effectPath);
    const char* GetBaseFolder() const { return m_acBaseFolder; }

private:
    char m_acBaseFolder[260] = {};
};
