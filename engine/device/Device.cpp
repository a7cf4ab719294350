/*
 * Answers questions about the machine by reading the Linux system files and calls afresh each
 * time, unless an override held in one shared state takes precedence. The graphics facts work
 * differently: they are whatever was last stored through their setters, with defaults until then.
 * Nothing here locks the shared state, so setters and readers on different threads need their own
 * ordering.
 */
#include "engine/device/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>

#include "engine/base/Statics.h"

namespace engine {

namespace {

struct DeviceState {
    int graphicsMemory = 0;
    GraphicsDeviceFacts graphics;
    std::string operatingSystem;
    int processorCount = 0;
    int memory = 0;
    // Optional, so that an override with an empty text differs from having no override.
    std::optional<std::string> uniqueId;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The callback assigns a fresh state, which drops the overrides and the stored graphics facts
// together.
const bool s_registered = Statics::Register([] { State() = DeviceState{}; });

// The value of KEY="value" in an os-release style file.
std::string ReleaseValue(const char* path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The key must start the line and be followed directly by "=", so looking for NAME doesn't
        // match PRETTY_NAME="...".
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        // Strips one surrounding pair of quotes; the size test keeps a lone quote from counting as
        // both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// An unreadable file gives an empty text, which callers take as absent.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace


std::string SystemInfo::operatingSystem() {
    if (!State().operatingSystem.empty()) return State().operatingSystem;
    utsname names{};
    std::string text = uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : std::string("Linux");
    std::string pretty = ReleaseValue("/etc/os-release", "PRETTY_NAME");
    return pretty.empty() ? text : text + " " + pretty;
}

int SystemInfo::processorCount() {
    // Zero or a negative override falls through to the real count.
    if (State().processorCount > 0) return State().processorCount;
    unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; callers get at least 1.
    return count > 0 ? static_cast<int>(count) : 1;
}

std::string SystemInfo::processorType() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) == 0) {
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return "Unknown";
}

int SystemInfo::systemMemorySize() {
    if (State().memory > 0) return State().memory;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, so unknown memory becomes 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplies before dividing, in 64 bits: 4194304 pages of 4096 bytes are 17179869184 bytes,
    // giving 16384 megabytes.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// Returns a reference into the shared state, so a later SetGraphicsDevice or reset shows through
// it; copy the facts to keep them.
const GraphicsDeviceFacts& SystemInfo::graphicsDevice() { return State().graphics; }
void SystemInfo::SetGraphicsDevice(GraphicsDeviceFacts facts) { State().graphics = std::move(facts); }

int SystemInfo::graphicsMemorySize() { return State().graphicsMemory; }
void SystemInfo::SetGraphicsMemorySize(int megabytes) { State().graphicsMemory = megabytes; }

std::string SystemInfo::deviceModel() { return "PC"; }

std::string SystemInfo::deviceUniqueIdentifier() {
    // Tests whether an override is present, not whether it has text, so an empty override is
    // returned and the files aren't read.
    if (State().uniqueId) return *State().uniqueId;
    std::string id = FirstLine("/etc/machine-id");
    return id.empty() ? FirstLine("/var/lib/dbus/machine-id") : id;
}

void SystemInfo::OverrideOperatingSystem(std::string text) { State().operatingSystem = std::move(text); }
void SystemInfo::OverrideProcessorCount(int count) { State().processorCount = count; }
void SystemInfo::OverrideSystemMemorySize(int megabytes) { State().memory = megabytes; }
void SystemInfo::OverrideDeviceUniqueIdentifier(std::optional<std::string> id) { State().uniqueId = std::move(id); }

}  // namespace engine
