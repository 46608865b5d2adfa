#pragma once
// Fetching the configuration document at start-up.

#include <string>
#include <string_view>

struct sCONFIG_INFO;

// The server part of the configuration address (scheme, host and an optional path prefix, no trailing
// "/"). It defaults to the live server; set it before the first fetch (tests point it at loopback).
void SetConfigServerAddress(std::wstring_view server);
const std::wstring& GetConfigServerAddress();
// Takes the server from the "Server" key of section "Configuration" in Velquist.ini of `folder` (a
// folder ending with its separator), for a test or staging installation. Without the key, or with an
// empty value, the server stays as it was.
void LoadConfigServerSetting(const std::wstring& folder);

// The full address of "QVN_Configuration_V2.json"; the update manager receives the same address.
std::wstring GetConfigurationUrl();

// Fetches and parses the document into `config`. On failure a box tells the user why ("Failed to
// connect to the internet." when no session could be opened, else "Failed to receive the version
// info...") and the result is false; the launcher then ends. A document in maintenance is a success.
bool DownloadConfig(sCONFIG_INFO& config);
