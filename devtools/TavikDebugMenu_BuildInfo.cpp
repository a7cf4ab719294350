/*
 * The page's text comes from a static function that gathers the build facts afresh on each call
 * and joins them as labelled rows. The page adds no buttons and keeps no data of its own here, so
 * the text can also be had without making a page.
 */
#include "devtools/TavikDebugMenu_BuildInfo.h"

#include "services/BraskBuildInfo.h"

TavikDebugMenu_BuildInfo::TavikDebugMenu_BuildInfo(std::string menuName) : TavikDebugMenu(std::move(menuName), false) {
    AddInfoTextFunction(&TavikDebugMenu_BuildInfo::GetDebugText, false);
}

std::string TavikDebugMenu_BuildInfo::GetDebugText() {
    using TavikEngine::BraskBuildInfo;
    std::string text;
    auto line = [&](const char* label, const std::string& value) { text += label + value + NEW_LINE; };
    line("AppName: ", BraskBuildInfo::_pAppName());
    line("BambooVersion: ", BraskBuildInfo::_pBambooVersion());
    line("BuildDate: ", BraskBuildInfo::_pBuildDate());
    line("BuildId: ", BraskBuildInfo::_pBuildId());
    line("BundleId: ", BraskBuildInfo::_pBundleId());
    line("BundleVersion: ", BraskBuildInfo::_pBundleVersion());
    line("Certificate: ", BraskBuildInfo::_pCertificate());
    line("Defines: ", BraskBuildInfo::_pDefines());
    line("DeviceCapabilities: ", BraskBuildInfo::_pDeviceCapabilities());
    line("OsVersion: ", BraskBuildInfo::_pOsVersion());
    line("Platform: ", BraskBuildInfo::_pPlatform());
    line("ProjectCode: ", BraskBuildInfo::_pProjectCode());
    // This fact is tested as a flag, so it is spelled out as a word for the string parameter.
    line("SplitApk: ", BraskBuildInfo::_pSplitApk() ? "True" : "False");
    line("Title: ", BraskBuildInfo::_pTitle());
    line("Version: ", BraskBuildInfo::_pVersion());
    return text;
}
