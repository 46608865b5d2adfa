#pragma once
// The description of an attached device: its type, port and slot (together the device id that action
// data carry), names, controls and control counts. The input system lists one per device it found;
// a device object holds its description and marks it in use meanwhile.

#include "engine/input/NiInputControlInfo.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NiInputDeviceInfo : public NiRefObject {
public:
    enum Type : uint32_t { UNSET = 0, KEYBOARD = 1, MOUSE = 2, GAMEPAD = 3 };

    Type GetType() const { return m_eType; }
    void SetType(Type type) { m_eType = type; }
    uint32_t GetPort() const { return m_uiPort; }
    void SetPort(uint32_t port) { m_uiPort = port; }
    uint32_t GetSlot() const { return m_uiSlot; }
    void SetSlot(uint32_t slot) { m_uiSlot = slot; }
    uint32_t GetDeviceID() const { return (m_uiSlot << 16) | m_uiPort; }
    const std::string& GetProductName() const { return m_kProductName; }
    const std::string& GetInstanceName() const { return m_kInstanceName; }
    void SetNames(std::string product, std::string instance)
    {
        m_kProductName = std::move(product);
        m_kInstanceName = std::move(instance);
    }
    bool IsInUse() const { return m_bInUse; }
    void SetInUse(bool inUse) { m_bInUse = inUse; }

    // --- controls ---
    // Appends a control unless an equal one (name, kind, flags) is listed; counts it. Its index is the
    // number of controls listed before it. False when it was a duplicate.
    bool AddControl(const std::string& name, NiInputControlInfo::Kind kind, uint32_t objectType);
    void CountKey() { ++m_uiButtonCount; }  // keys are counted, not listed
    uint32_t GetControlCount() const { return static_cast<uint32_t>(m_kControls.size()); }
    const NiInputControlInfo* GetControl(uint32_t index) const
    {
        return index < m_kControls.size() ? &m_kControls[index] : nullptr;
    }
    uint32_t GetButtonCount() const { return m_uiButtonCount; }  // buttons and keys
    uint32_t GetAxisCount() const { return m_uiAxisCount; }
    uint32_t GetPointOfViewCount() const { return m_uiPointOfViewCount; }

private:
    Type m_eType = UNSET;
    uint32_t m_uiPort = 0;
    uint32_t m_uiSlot = 0;
    std::string m_kProductName;
    std::string m_kInstanceName;
    bool m_bInUse = false;
    std::vector<NiInputControlInfo> m_kControls;
    uint32_t m_uiButtonCount = 0;
    uint32_t m_uiAxisCount = 0;
    uint32_t m_uiPointOfViewCount = 0;
};

using NiInputDeviceInfoPtr = NiPointer<NiInputDeviceInfo>;
