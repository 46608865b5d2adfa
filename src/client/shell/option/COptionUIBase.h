#pragma once
// One group of the per-character option file "OPTION.info" (COptionMng): it writes its values as
// attributes of its element and reads them back. The interface holds no data.

class TiXmlElement;

class COptionUIBase
{
public:
    virtual ~COptionUIBase();

    // Writes the group's attributes on its element.
    virtual void Write(TiXmlElement& kElement) const = 0;
    // Reads them from the element; true.
    virtual bool Read(const TiXmlElement& kElement) = 0;
    // Back to the group's defaults (some depend on the screen height).
    virtual void SetDefaults() = 0;

protected:
    COptionUIBase() = default;
    COptionUIBase(const COptionUIBase&) = delete;
    COptionUIBase& operator=(const COptionUIBase&) = delete;
};
