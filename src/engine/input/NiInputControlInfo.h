#pragma once
// One control of a device description: an axis, a button or a point of view, as DirectInput's object
// enumeration listed it. Owned by its NiInputDeviceInfo.

#include <cstdint>
#include <string>

class NiInputControlInfo {
public:
    enum Kind : uint32_t { BUTTON = 0, AXIS = 1, POINT_OF_VIEW = 2 };
    static constexpr uint32_t AXIS_FLAGS = 0x12;
    static constexpr uint32_t BUTTON_FLAGS = 0x11;  // buttons and points of view

    NiInputControlInfo(uint32_t index, std::string name, Kind kind, uint32_t flags, uint32_t objectType)
        : m_uiIndex(index), m_kName(std::move(name)), m_eKind(kind), m_uiFlags(flags), m_uiObjectType(objectType) {}

    uint32_t GetIndex() const { return m_uiIndex; }  // the number of controls listed before it
    const std::string& GetName() const { return m_kName; }
    Kind GetKind() const { return m_eKind; }
    uint32_t GetFlags() const { return m_uiFlags; }
    uint32_t GetObjectType() const { return m_uiObjectType; }  // DirectInput's object type word
    // Same name, kind and flags.
    bool IsSameControl(const NiInputControlInfo& other) const
    {
        return m_kName == other.m_kName && m_eKind == other.m_eKind && m_uiFlags == other.m_uiFlags;
    }

private:
    uint32_t m_uiIndex;
    std::string m_kName;
    Kind m_eKind;
    uint32_t m_uiFlags;
    uint32_t m_uiObjectType;
};
