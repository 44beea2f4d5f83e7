#pragma once
// An asset service for cell tests: remote pictures arrive when the test says
// so (Arrive), and references are counted by URL, or by folder and key.
// Templates are the registered ones; other assets are blank sprites.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/Shared/Services/IAssetService.h"

namespace ViewsTest {

using namespace Quorvel::Common;

// Remote pictures arrive when the test says so; references are counted by URL.
class FakeAssets : public Services::IAssetService {
public:
    struct Pending {
        std::string url;
        RemoteCallback callback;
        Engine::TaskCompletionSource<bool> done;
    };
    std::vector<std::shared_ptr<Pending>> pending;
    std::map<std::string, int> refs;
    std::map<std::string, int> fetches;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> sprites;
    std::map<std::string, std::shared_ptr<Services::TemplateAsset>> templates;

    std::shared_ptr<Engine::Sprite> SpriteOf(const std::string& url) {
        auto& s = sprites[url];
        if (!s) s = std::make_shared<Engine::Sprite>(Engine::Texture::Create(4, 4), url);
        return s;
    }
    // Delivers the oldest pending load of `url` (a picture, or none).
    void Arrive(const std::string& url, bool withPicture = true) {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if ((*it)->url != url) continue;
            auto p = *it;
            pending.erase(it);
            Services::RemoteAsset asset{url, withPicture ? SpriteOf(url) : nullptr};
            if (asset.Sprite) ++refs[url];
            if (p->callback) p->callback(asset);
            p->done.TrySetResult(true);
            return;
        }
        ADD_FAILURE() << "no pending load of " << url;
    }

    bool HasAsset(const std::string& key) override { return refs[key] > 0; }
    void UnloadAsset(const std::string& key, const std::string& path) override { --refs[path + key]; }
    void UnloadAsset(const std::string& url) override { --refs[url]; }
    Engine::Task<Services::RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback callback) override {
        if (url.empty()) {
            Services::RemoteAsset none{url, nullptr};
            if (callback) callback(none);
            co_return none;
        }
        ++fetches[url];
        auto p = std::make_shared<Pending>();
        p->url = url;
        p->callback = std::move(callback);
        pending.push_back(p);
        co_await p->done;
        co_return Services::RemoteAsset{url, sprites[url]};
    }
    void CancelTransientImageRequests() override {}
    void CancelTransientImageRequest(const std::string&) override {}
    int ReferenceCount(const std::string& key, const std::string& path) const override {
        auto it = refs.find(path + key);
        return it == refs.end() ? 0 : it->second;
    }

protected:
    std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                         std::type_index) override {
        ++refs[path + key];
        if (path == TEMPLATES_FOLDER) {
            auto& loaded = templates[key];
            if (!loaded) loaded = Services::TemplateAsset::Load(key);
            return loaded;
        }
        return SpriteOf(path + key);
    }
};

}  // namespace ViewsTest
