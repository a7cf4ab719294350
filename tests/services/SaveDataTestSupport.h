#pragma once
// Shared set-up of the save-data tests: a clean engine, an in-memory store and log capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

namespace savedata_test {

class SaveDataTest : public engine::testing::RuntimeTest {
protected:

    /// The captured messages of `type`, in order.
    static std::vector<std::string> Messages(engine::LogType type) {
        std::vector<std::string> out;
        for (const auto& entry : engine::Log::Captured()) {
            if (entry.type == type) out.push_back(entry.message);
        }
        return out;
    }
    static std::vector<std::string> Infos() { return Messages(engine::LogType::Log); }
    static std::vector<std::string> Warnings() { return Messages(engine::LogType::Warning); }
    static std::vector<std::string> Errors() { return Messages(engine::LogType::Error); }
    static bool Logged(engine::LogType type, const std::string& text) { return engine::Log::HasCaptured(type, text); }
};

}  // namespace savedata_test
