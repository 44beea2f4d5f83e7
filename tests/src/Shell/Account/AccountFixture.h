#pragma once
// The app started as the executable does on the LOCAL stack (fake sign-in, so
// the seeded player reaches the shell), against the local server run in this
// process on a copy of its data, over real HTTP. Helpers open screens by key,
// tap their buttons, close alerts and read what the server holds.
// With QUORVEL_ACCOUNT_SHOTS set to a folder, Shot saves the screen there.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <string>

#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "support/LocalStackApp.h"

namespace AccountTests {

namespace fs = std::filesystem;
namespace json = boost::json;
using Quorvel::Common::StateData;
using Quorvel::Common::Services::ServiceLocator;

struct AccountFixture : TestSupport::LocalStackApp {
    AccountFixture() : LocalStackApp("account") {}

    // Starts the app and runs until the shell (the seeded player is signed in).
    bool StartApp() {
        LaunchApp();
        const bool shell = WaitForScene("Shell");
        host.RunFrames(30);
        return shell;
    }

    // A real press and release at the centre of the object on screen.
    void Press(Engine::GameObject& target) {
        Engine::Canvas::ForceUpdateCanvases();
        auto* rect = target.GetTransformAs<Engine::RectTransform>();
        Engine::EventSystem::Click(rect->WorldRect().Center());
    }
    template <typename TScreen>
    TScreen* Open(const std::string& key) {
        Screens()->Show(key);
        return WaitFor<TScreen>();
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_ACCOUNT_SHOTS")) {
            host.RunFrames(20);
            Engine::Screenshot::Save((fs::path(dir) / (name + ".png")).string());
        }
    }

    // ---- the server's side, over HTTP with the seeded player's token
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_default_headers({{"Authorization", "Bearer " + SeedToken()}});
        return c;
    }
    std::string SeedToken() const {
        const auto world = ReadObject(root / "world" / "world.json");
        return std::string(world.at("accessToken").as_string());
    }
    json::value Get(const std::string& path) {
        auto reply = Client().Get("/v1" + path);
        if (!reply || reply->status != 200) return nullptr;
        return json::parse(reply->body).as_object().at("data");
    }
    int Post(const std::string& path, const json::object& body) {
        auto reply = Client().Post("/v1" + path, json::serialize(body), "application/json");
        return reply ? reply->status : 0;
    }
    json::array Cashouts() {
        auto v = Get("/users/cashouts");
        return v.is_array() ? v.as_array() : json::array();
    }
};

}  // namespace AccountTests
