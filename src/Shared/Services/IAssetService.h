#pragma once
// IAssetService: the one place through which the client loads view
// templates, designer assets and remote pictures, and releases them again.
// Everything handed out is counted: every successful get adds one reference
// under the asset's (key, path), every unload takes one away, and the asset
// leaves memory when its count reaches zero.
//
//     auto* dialog = assets->GetTemplate<SimpleDialog>("SimpleDialog");  // +1
//     ...
//     assets->UnloadTemplate("SimpleDialog");                           // -1
//
//     RemoteAsset picture = co_await assets->GetRemoteSprite(url);      // +1 when it has a sprite
//     assets->UnloadAsset(url);                                         // -1
//
// Templates come from the template registry (folder "Templates/"); GetTemplate
// returns the component T of the template's inactive prototype (see
// TemplateAsset), which view stacks copy. Designer assets come from the
// resource store: a Engine::Sprite for pictures, std::string for texts.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Services/RemoteAsset.h"
#include "src/Shared/Services/TemplateAsset.h"

namespace Quorvel::Common::Services {

class IAssetService {
public:
    static constexpr const char* TEMPLATES_FOLDER = "Templates/";
    using RemoteCallback = std::function<void(const RemoteAsset&)>;

    virtual ~IAssetService() = default;

    // Whether a remote picture is held for this URL (an asset under (key, "")).
    virtual bool HasAsset(const std::string& key) = 0;

    template <typename T>
    T* GetTemplate(const std::string& key) {
        auto held = GetAssetErased(key, TEMPLATES_FOLDER, typeid(TemplateAsset));
        auto* asset = static_cast<TemplateAsset*>(held.get());
        return asset ? asset->Component<T>() : nullptr;
    }
    // A new copy of the template under `parent`; takes one reference like
    // GetTemplate. Throws when the key has no template.
    template <typename T>
    T* MakeInstance(const std::string& key, Engine::GameObject* parent) {
        T* prototype = GetTemplate<T>(key);
        if (!prototype) throw std::runtime_error("The object you want to instantiate is null: '" + key + "'");
        return TemplateAsset::Instantiate(prototype->GetGameObject(), parent)->template GetComponent<T>();
    }
    virtual void UnloadTemplate(const std::string& key) { UnloadAsset(key, TEMPLATES_FOLDER); }

    // The asset path + key as a T (Engine::Sprite or std::string); null when
    // the store has none or it is another type (the reference counts anyway).
    template <typename T>
    std::shared_ptr<T> GetAsset(const std::string& key, const std::string& path) {
        return std::static_pointer_cast<T>(GetAssetErased(key, path, typeid(T)));
    }
    virtual void UnloadAsset(const std::string& key, const std::string& path) = 0;
    virtual void UnloadAsset(const std::string& url) = 0;

    // Never fails: a failure gives a RemoteAsset without sprite (and an error
    // line). The callback, when given, gets the same result first.
    virtual Engine::Task<RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback callback = {}) = 0;
    virtual void CancelTransientImageRequests() = 0;
    virtual void CancelTransientImageRequest(const std::string& url) = 0;

    // The references held on (key, path); 0 when none.
    virtual int ReferenceCount(const std::string& key, const std::string& path) const = 0;

protected:
    // The held object when it is of `type`, else null; counts one reference.
    virtual std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                                 std::type_index type) = 0;
};

}  // namespace Quorvel::Common::Services
