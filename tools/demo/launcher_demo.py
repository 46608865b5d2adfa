#!/usr/bin/env python3
"""Lays out the launcher demo: an installation folder for Velquist.exe and, in a second folder, what the
demo server serves: the configuration document and three patches (2, 3 and 4) over an installation at
patch 1. The patches bring loose files and data files staged in Pack01, which the launcher folds into
Data\\Pack01 at the end.

    launcher_demo.py INSTALL_DIR SERVED_DIR PORT
"""
import json
import os
import sys
import zipfile

CONFIG_PATH = "pelko/cdn/qvn/Live/Configuration/KTX/QVN_Configuration_V2.json"
NEWEST_PATCH = 4


def configuration(base):
    program = {"CurrentVersion": 1, "DownloadPath": base + "/programs/", "VersionList": []}
    return {
        "FullClinetURL": base + "/full/",
        "ServerInfo": {"Maintenance": False, "Message": {"Title": "", "Msg": ""}},
        "PatchInfo": {"DownloadUrl": base + "/patches/", "MinPatchVersion": 1, "PatchVersion": NEWEST_PATCH},
        "LanuncherInfo": dict(program, ExeFileName="Velquist.exe", RunExeFileName="Orvanta.exe", UMVersion=[]),
        "UMInfo": dict(program, ExeFileName="UpdateManager.exe", RunExeFileName="UpdateManager.exe"),
        "MainUrl": [{"TypeName": "KTX", "HomePageUrl": base + "/", "MainPageUrl": base + "/news.html",
                     "BanerUrl": "", "PatchPageUrl": "", "ExplorerStartPage": "",
                     "GameDownloadUrl": base + "/", "InstallFileName": ""}],
    }


def write_patch(folder, number):
    with zipfile.ZipFile(os.path.join(folder, "WQVN%d.zip" % number), "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("Demo/patch%d.txt" % number, "Applied by demo patch %d.\r\n" % number)
        archive.writestr("Pack01/Data/Demo/notes%d.txt" % number, "Packed by demo patch %d.\r\n" % number)
        # A bigger entry, so the download and unpack bars have something to show.
        archive.writestr("Pack01/Data/Demo/filler%d.bin" % number, os.urandom(1 << 20))


def main():
    install, served, port = sys.argv[1], sys.argv[2], sys.argv[3]
    base = "http://127.0.0.1:" + port
    os.makedirs(os.path.join(install, "LauncherLib"), exist_ok=True)
    os.makedirs(os.path.join(install, "Data"), exist_ok=True)
    with open(os.path.join(install, "LauncherLib", "vWQVN.ini"), "w", newline="\r\n") as version:
        version.write("[VERSION]\nversion=1\n")

    os.makedirs(os.path.join(served, os.path.dirname(CONFIG_PATH)), exist_ok=True)
    with open(os.path.join(served, CONFIG_PATH), "w", encoding="utf-8") as document:
        json.dump(configuration(base), document, indent=2)
    os.makedirs(os.path.join(served, "patches"), exist_ok=True)
    for number in range(2, NEWEST_PATCH + 1):
        write_patch(os.path.join(served, "patches"), number)
    with open(os.path.join(served, "news.html"), "w", encoding="utf-8") as page:
        page.write("<html><body><h1>Orvanta</h1><p>Launcher demo: patches 2 to 4.</p></body></html>\n")


if __name__ == "__main__":
    main()
