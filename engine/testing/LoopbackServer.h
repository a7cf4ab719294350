#pragma once
// The test kit's HTTP side, for the engine's and the services' download tests: a loopback
// server on 127.0.0.1, a temporary folder, the packaged-content folder, and a pump that steps
// the HTTP client until a condition holds or a deadline passes.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/net/WebRequest.h"

namespace engine::testing {

/// An HTTP server on a free loopback port; add routes through `server` before Start().
class LoopbackServer {
public:
    ~LoopbackServer() { Stop(); }

    void Start() {
        // One request per connection, so stopping never waits out a kept-alive socket.
        server.set_keep_alive_max_count(1);
        _port = server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (a few milliseconds).
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        if (!_thread.joinable()) return;
        server.stop();
        _thread.join();
    }

    [[nodiscard]] int port() const { return _port; }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    httplib::Server server;

private:
    int _port = -1;
    std::thread _thread;
};

/// A fresh folder under the system temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("isle-net-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    [[nodiscard]] std::string File(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

/// Points the packaged content (and so the packaged-file URLs) at `folder` until destroyed.
class PackageFolder {
public:
    explicit PackageFolder(std::string folder) : _previous(engine::Application::dataPath()) {
        engine::Application::dataPath(std::move(folder));
    }
    ~PackageFolder() { engine::Application::dataPath(_previous); }
    PackageFolder(const PackageFolder&) = delete;
    PackageFolder& operator=(const PackageFolder&) = delete;

    /// The packaged-file URL prefix: "jar:file://" + package + "!/assets/".
    [[nodiscard]] static std::string UrlPrefix() { return "jar:file://" + engine::Application::dataPath() + "!/assets/"; }

private:
    std::string _previous;
};

inline void WriteFile(const std::string& path, std::string_view content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// Calls `step` (by default the HTTP client's frame step) until `done` holds; false after `seconds`.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0,
                      const std::function<void()>& step = engine::WebRequest::UpdateAll) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Pumps until `request` is done (completion raised).
inline bool Finish(const std::shared_ptr<engine::WebRequest>& request, double seconds = 5.0) {
    return PumpUntil([&] { return request->isDone(); }, seconds);
}

/// A switch a server handler waits on, so a test can hold a response half-way.
class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _changed.notify_all();
    }
    /// Waits until opened, at most `seconds`; true when it was opened.
    bool Wait(double seconds = 10.0) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

}  // namespace engine::testing
