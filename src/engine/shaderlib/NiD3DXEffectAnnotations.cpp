/*
 * Reads annotations out of a D3DX effect for the parser. GetAnnotation fetches a handle with its
 * description, the Read functions take values through such a handle, and ReadCommon applies the
 * shared annotations to a parameter record.
 */
#include "engine/shaderlib/NiD3DXEffectAnnotations.h"

#include <strings.h>

namespace NiD3DXEffectAnnotations {

bool Is(const char* text, const char* name)
{
    return text && strcasecmp(text, name) == 0;
}

bool GetAnnotation(ID3DXBaseEffect* effect, D3DXHANDLE owner, uint32_t index, Annotation& annotation)
{
    annotation.handle = effect->GetAnnotation(owner, index);
    return annotation.handle && SUCCEEDED(effect->GetParameterDesc(annotation.handle, &annotation.desc)) &&
           annotation.desc.Name;
}

const char* ReadString(ID3DXBaseEffect* effect, const Annotation& annotation)
{
    // The text belongs to the effect and is not copied, so it must not be used after the effect is
    // released.
    LPCSTR text = nullptr;
    if (annotation.desc.Type != D3DXPT_STRING || FAILED(effect->GetString(annotation.handle, &text)))
        return nullptr;
    return text;
}

bool ReadInt(ID3DXBaseEffect* effect, D3DXHANDLE handle, int32_t& value)
{
    // Reading into a local leaves the caller's value untouched when the effect refuses.
    INT read = 0;
    if (FAILED(effect->GetInt(handle, &read)))
        return false;
    value = read;
    return true;
}

bool ReadBool(ID3DXBaseEffect* effect, D3DXHANDLE handle, bool& value)
{
    BOOL read = FALSE;
    if (FAILED(effect->GetBool(handle, &read)))
        return false;
    value = read != FALSE;
    return true;
}

bool ReadCommon(ID3DXBaseEffect* effect, const Annotation& annotation, NiD3DXEffectParamRecord& record,
                bool* color)
{
    const char* name = annotation.Name();
    if (Is(name, "desc") || Is(name, "description") || Is(name, "uihelp")) {
        if (const char* text = ReadString(effect, annotation))
            record.m_pcDescription = text;
        // True means the name was recognised, not that a value was taken: a "desc" that is no
        // string leaves the description as it was.
        return true;
    }
    if (Is(name, "hidden")) {
        ReadBool(effect, annotation.handle, record.m_bHidden);
        return true;
    }
    if (Is(name, "uiwidget")) {
        const char* text = ReadString(effect, annotation);
        if (Is(text, "none"))
            record.m_bHidden = true;
        else if (color && (Is(text, "color") || Is(text, "colorswatch")))
            *color = true;
        return true;
    }
    // Without `color`, "uitype" and "color" are left to the caller, while "uiwidget" has already
    // been claimed above.
    if (!color)
        return false;
    if (Is(name, "uitype")) {
        const char* text = ReadString(effect, annotation);
        if (Is(text, "color") || Is(text, "colorswatch"))
            *color = true;
        return true;
    }
    if (Is(name, "color")) {
        // Only a true value sets the flag. False or unreadable keeps what an earlier annotation,
        // such as "uiwidget", has set.
        bool value = false;
        if (ReadBool(effect, annotation.handle, value) && value)
            *color = true;
        return true;
    }
    return false;
}

} // namespace NiD3DXEffectAnnotations
