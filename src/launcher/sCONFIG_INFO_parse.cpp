// sCONFIG_INFO::Parse: the document's keys, read into the record.
#include "launcher/LauncherText.h"
#include "launcher/sCONFIG_INFO.h"

#include <json/reader.h>
#include <json/value.h>

#include <climits>
#include <cstring>
#include <exception>

namespace {

// Reads members of the document. jsoncpp throws when asked to convert a value of the wrong type, so
// every read checks the type first; a wrong type marks the whole document unusable (sticky flag,
// checked once at the end).
class DocumentReader {
public:
    bool Failed() const { return m_bFailed; }

    // The member `key` of `object`, or null when absent (or when `object` is no object at all).
    static const Json::Value* Find(const Json::Value& object, const char* key)
    {
        if (!object.isObject())
            return nullptr;
        return object.find(key, key + std::strlen(key));
    }

    // An optional object or array member: null when absent; a failure when present with another type.
    const Json::Value* Object(const Json::Value& parent, const char* key)
    {
        return Typed(parent, key, Json::objectValue);
    }
    const Json::Value* Array(const Json::Value& parent, const char* key)
    {
        return Typed(parent, key, Json::arrayValue);
    }

    // A list entry must be an object.
    bool RequireObject(const Json::Value& entry)
    {
        return entry.isObject() ? true : Fail(false);
    }

    // A UTF-8 string converted to UTF-16; `fallback` when absent; null reads as empty.
    std::wstring String(const Json::Value& object, const char* key, const wchar_t* fallback = L"")
    {
        const Json::Value* value = Find(object, key);
        if (!value)
            return fallback;
        if (value->isNull())
            return std::wstring();
        if (!value->isString())
            return Fail(std::wstring());
        return Utf8ToWide(value->asString());
    }

    // A required non-negative number that fits 32 bits.
    uint32_t Unsigned(const Json::Value& object, const char* key)
    {
        const Json::Value* value = Find(object, key);
        if (!value || !value->isNumeric() || !value->isConvertibleTo(Json::uintValue))
            return Fail(0u);
        return value->asUInt();
    }

    // A required number read as floating point and truncated to int.
    int Truncated(const Json::Value& object, const char* key)
    {
        const Json::Value* value = Find(object, key);
        if (!value || !value->isNumeric())
            return Fail(0);
        const double number = value->asDouble();
        if (!(number > static_cast<double>(INT_MIN) - 1.0 && number < static_cast<double>(INT_MAX) + 1.0))
            return Fail(0);
        return static_cast<int>(number);
    }

    // jsoncpp's boolean reading of any value: null false; numbers when non-zero; strings, arrays and
    // objects when not empty.
    static bool Bool(const Json::Value& value)
    {
        switch (value.type()) {
        case Json::booleanValue: return value.asBool();
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue: return value.asDouble() != 0.0;
        case Json::stringValue: return !value.asString().empty();
        case Json::arrayValue:
        case Json::objectValue: return value.size() != 0;
        case Json::nullValue: break;
        }
        return false;
    }

private:
    const Json::Value* Typed(const Json::Value& parent, const char* key, Json::ValueType type)
    {
        const Json::Value* value = Find(parent, key);
        if (value && value->type() != type)
            return Fail<const Json::Value*>(nullptr);
        return value;
    }

    template <typename T> T Fail(T result)
    {
        m_bFailed = true;
        return result;
    }

    bool m_bFailed = false;
};

void ReadServerInfo(DocumentReader& reader, const Json::Value& root, sCONFIG_INFO::sSERVER_INFO& server)
{
    const Json::Value* info = reader.Object(root, "ServerInfo");
    if (!info)
        return;
    // An absent flag defaults to the text "true", which reads as true.
    const Json::Value* maintenance = DocumentReader::Find(*info, "Maintenance");
    server.Maintenance = maintenance ? DocumentReader::Bool(*maintenance) : true;
    if (const Json::Value* message = reader.Object(*info, "Message")) {
        server.Title = reader.String(*message, "Title");
        server.Message = reader.String(*message, "Msg");
    }
}

void ReadPatchInfo(DocumentReader& reader, const Json::Value& root, sCONFIG_INFO::sPATCH_INFO& patch)
{
    const Json::Value* info = reader.Object(root, "PatchInfo");
    if (!info)
        return;
    patch.DownloadUrl = reader.String(*info, "DownloadUrl");
    patch.MinPatchVersion = reader.Truncated(*info, "MinPatchVersion");
    patch.PatchVersion = reader.Truncated(*info, "PatchVersion");
}

// Reads the keys that "LanuncherInfo" and "UMInfo" share. `defaultFile` is the file name of a version
// entry without "DownloadFile". Later entries with a build already listed are ignored.
void ReadProgramInfo(DocumentReader& reader, const Json::Value& info, const wchar_t* defaultFile,
                     sCONFIG_INFO::sPROGRAM_INFO& program)
{
    program.DownloadPath = reader.String(info, "DownloadPath");
    program.CurrentVersion = reader.Unsigned(info, "CurrentVersion");
    program.ExeFileName = reader.String(info, "ExeFileName");
    program.RunExeFileName = reader.String(info, "RunExeFileName");
    if (const Json::Value* list = reader.Array(info, "VersionList")) {
        for (const Json::Value& entry : *list) {
            if (!reader.RequireObject(entry))
                continue;
            const uint32_t build = reader.Unsigned(entry, "Version");
            program.VersionList.emplace(build, reader.String(entry, "DownloadFile", defaultFile));
        }
    }
}

void ReadLauncherInfo(DocumentReader& reader, const Json::Value& root, sCONFIG_INFO::sLAUNCHER_INFO& launcher)
{
    const Json::Value* info = reader.Object(root, "LanuncherInfo");
    if (!info)
        return;
    ReadProgramInfo(reader, *info, L"0", launcher);
    if (const Json::Value* list = reader.Array(*info, "UMVersion")) {
        for (const Json::Value& entry : *list) {
            if (!reader.RequireObject(entry))
                continue;
            const uint32_t limit = reader.Unsigned(entry, "LauncherVersionMax");
            const uint32_t managerBuild = reader.Unsigned(entry, "UMVersion");
            launcher.UMVersion.emplace(limit, managerBuild);
        }
    }
}

void ReadUmInfo(DocumentReader& reader, const Json::Value& root, sCONFIG_INFO::sUM_INFO& manager)
{
    if (const Json::Value* info = reader.Object(root, "UMInfo"))
        ReadProgramInfo(reader, *info, L"", manager);
}

void ReadPageSets(DocumentReader& reader, const Json::Value& root, std::map<std::wstring, sCONFIG_INFO::sMAIN_URL>& sets)
{
    const Json::Value* list = reader.Array(root, "MainUrl");
    if (!list)
        return;
    for (const Json::Value& entry : *list) {
        if (!reader.RequireObject(entry))
            continue;
        sCONFIG_INFO::sMAIN_URL pages;
        const std::wstring typeName = reader.String(entry, "TypeName");
        pages.HomePageUrl = reader.String(entry, "HomePageUrl");
        pages.MainPageUrl = reader.String(entry, "MainPageUrl");
        pages.BanerUrl = reader.String(entry, "BanerUrl");
        pages.PatchPageUrl = reader.String(entry, "PatchPageUrl");
        pages.GameDownloadUrl = reader.String(entry, "GameDownloadUrl");
        pages.ExplorerStartPage = reader.String(entry, "ExplorerStartPage");
        pages.InstallFileName = reader.String(entry, "InstallFileName");
        if (!typeName.empty())
            sets.emplace(typeName, std::move(pages));  // the first set of a name wins
    }
}

} // namespace

bool sCONFIG_INFO::Parse(std::string_view text)
{
    *this = sCONFIG_INFO();

    // jsoncpp reports some documents by throwing (one nested deeper than its stack limit of 1000, and
    // its own internal checks): the document is then as unusable as one that does not parse.
    try {
        Json::Value root;
        Json::Reader parser;
        if (!parser.parse(text.data(), text.data() + text.size(), root, true) || !root.isObject())
            return false;

        DocumentReader reader;
        FullClinetURL = reader.String(root, "FullClinetURL");
        ReadServerInfo(reader, root, ServerInfo);
        ReadPatchInfo(reader, root, PatchInfo);
        ReadLauncherInfo(reader, root, LanuncherInfo);
        ReadUmInfo(reader, root, UMInfo);
        ReadPageSets(reader, root, MainUrl);
        return !reader.Failed() && IsComplete();
    } catch (const std::exception&) {
        *this = sCONFIG_INFO();
        return false;
    }
}
