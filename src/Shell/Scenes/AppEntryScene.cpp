/*
 * Registers the entry scene and the templates of the screen, dialog and sound managers. The work
 * sits in lambdas that run when a template is instantiated or the scene is loaded, so services are
 * looked up then and not at registration. The screen and dialog managers share one pattern: a root
 * canvas with its own sorting order, a stretched child that carries the manager, and view
 * templates fetched from the asset service.
 */
#include "src/Shell/Scenes/AppEntryScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Audio/SoundManagerFactory.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Views/Carousel/CarouselTemplates.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Matchups/MatchupTemplates.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/ViewTemplates.h"
#include "src/Shell/Account/AccountTemplates.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/Scenes/SceneLayout.h"
#include "src/Shell/ShellTabRoutes.h"

namespace Quorvel::Shell::Scenes {
namespace {

using Common::Services::ServiceLocator;

// A canvas of its own, with the manager stretched over it.
Engine::GameObject* ManagerCanvas(const std::string& name, int sortingOrder, Engine::GameObject*& holder) {
    // Made without a parent, so the canvas is a root object. The function returns that root, while
    // `holder` brings back the child on which the caller puts the manager.
    auto* root = Engine::GameObject::Create<Engine::RectTransform>(name);
    root->AddComponent<Engine::Canvas>()->SetSortingOrder(sortingOrder);
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    holder = Engine::GameObject::Create<Engine::RectTransform>(name + "Stack", root);
    auto* rt = holder->GetTransformAs<Engine::RectTransform>();
    // Anchors on the parent's corners with no size difference make the holder follow the canvas at
    // any resolution.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return root;
}

}  // namespace

void AppEntryScene::RegisterPersistentManagers() {
    Common::Views::ViewTemplates::RegisterDefaults();
    Account::AccountTemplates::Register();
    Common::Views::MatchupTemplates::Register();
    Engine::Templates::Register("ScreenManager", [](Engine::GameObject*) {
        Engine::GameObject* holder = nullptr;
        auto* root = ManagerCanvas("ScreenManager", SCREEN_SORTING_ORDER, holder);
        auto* screens = holder->AddComponent<Common::Views::ScreenManager>();
        // Without the asset service the manager is still created, only with no loading screen
        // template set here.
        if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>()) {
            screens->LoadingScreenTemplate = assets->GetTemplate<Common::Views::LoadingScreen>(
                Common::Views::ViewTemplates::LOADING_SCREEN);
        }
        Common::Views::Bars::SuggestedActionsDataProvider::Init();
        ShellTabRoutes::Register();
        // The bars get the canvas root besides the manager, whose own object is the child below
        // it.
        Common::Views::Bars::ShellBars::Attach(*screens, root, Common::Views::Bars::ShellBars::DefaultItems());
        return root;
    });
    Engine::Templates::Register("DialogManager", [](Engine::GameObject*) {
        Engine::GameObject* holder = nullptr;
        // The sorting order of 100 against the screens' 10 puts dialogs over the screens and bars.
        auto* root = ManagerCanvas("DialogManager", DIALOG_SORTING_ORDER, holder);
        auto* dialogs = holder->AddComponent<Common::Views::DialogManager>();
        if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>()) {
            dialogs->SimpleDialogTemplate =
                assets->GetTemplate<Common::Views::SimpleDialog>(Common::Views::ViewTemplates::SIMPLE_DIALOG);
            dialogs->CarouselDialogTemplate = assets->GetTemplate<Common::Views::Carousel>(
                Common::Views::CarouselTemplates::CAROUSEL_DIALOG);
        }
        return root;
    });
}

void AppEntryScene::RegisterSoundManager() {
    // The parent is passed on here, whereas the two managers above ignore it and create their own
    // root.
    Engine::Templates::Register("SoundManager", [](Engine::GameObject* parent) {
        return Common::Components::SoundManagerFactory::Create(parent);
    });
}

void AppEntryScene::Register() {
    RegisterSoundManager();
    RegisterPersistentManagers();
    // The scene holds just a backdrop and AppSetupContext, which carries on from there. The
    // templates are registered before the scene, so they are in place by the time it loads.
    Engine::SceneManager::Register("AppEntry", [](Engine::Scene&) {
        auto* canvas = SceneLayout::Canvas("AppEntryCanvas", Engine::Color::FromRgba32(24, 28, 48));
        canvas->AddComponent<AppSetupContext>();
    });
}

}  // namespace Quorvel::Shell::Scenes
