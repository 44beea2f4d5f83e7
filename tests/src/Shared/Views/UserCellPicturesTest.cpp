// The player rows' pictures on the app's own asset service, with a picture
// source whose downloads end when the test says: a row taken out of view
// while its picture loads shows that picture when it shows the player again,
// and one row's cancel takes nothing from another row waiting on the same
// download (and is no error).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AssetLocator.h"
#include "src/Shared/Services/IRemoteImageSource.h"
#include "src/Shared/Views/Cells/UserCell.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

// Downloads that wait for Deliver (a picture) or their token.
class HeldPictures : public Services::IRemoteImageSource {
public:
    // One record per request. It is shared between the list, the waiting coroutine and the cancel
    // callback, so it stays valid whichever of them finishes first.
    struct Pending {
        std::string url;
        Engine::TaskCompletionSource<std::vector<std::uint8_t>> done;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Pending>> downloads;

    Engine::Task<std::vector<std::uint8_t>> Download(std::string url,
                                                     Engine::CancellationToken token) override {
        auto pending = std::make_shared<Pending>();
        pending->url = url;
        downloads.push_back(pending);
        // The callback captures the shared record by value and not a reference to the local
        // variable. The registration stays in the coroutine's frame for as long as the download is
        // awaited.
        auto registration = token.Register([pending] {
            pending->cancelled = true;
            // A cancel completes the download with an exception, so the await below throws to the
            // asset service instead of waiting for a picture.
            pending->done.TrySetException(std::make_exception_ptr(Engine::OperationCanceledException()));
        });
        co_return co_await pending->done;
    }
    // Finishes the oldest unfinished download of the address and stops there. After a cancel and a
    // retry the list holds two entries for one address: the first is already completed and is
    // passed over, and the second gets the picture. With nothing waiting the test fails here,
    // which shows a missing request at its cause.
    void Deliver(const std::string& url) {
        for (auto& d : downloads)
            if (d->url == url && !d->done.IsCompleted()) {
                d->done.TrySetResult(Png());
                return;
            }
        ADD_FAILURE() << "no download of " << url << " is waiting";
    }
    // Counts requests ever made for the address, including finished and cancelled ones, so a retry
    // takes it from 1 to 2.
    int Started(const std::string& url) const {
        int n = 0;
        for (const auto& d : downloads) n += d->url == url ? 1 : 0;
        return n;
    }
    int Cancelled() const {
        int n = 0;
        for (const auto& d : downloads) n += d->cancelled ? 1 : 0;
        return n;
    }

private:
    // Real image bytes, so that the asset service can make a sprite from what it receives.
    static std::vector<std::uint8_t> Png() {
        std::ifstream in(Engine::AssetLocator::Resolve("Testing/TestSprite.png"), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
};

class PictureRowsTest : public ViewsFixture {
protected:
    std::shared_ptr<HeldPictures> source = std::make_shared<HeldPictures>();
    // The tests compare sprites by pointer, so this one object stands for "no picture of the
    // player yet".
    std::shared_ptr<Engine::Sprite> defaultPicture =
        std::make_shared<Engine::Sprite>(Engine::Texture::Create(4, 4), "default");

    PictureRowsTest() {
        // The app's asset service, fetching from the held source.
        assets = std::make_shared<Services::ResourcesAssetService>(source);
        // The earlier binding is removed first, so that rows find the service built on the held
        // source. The same object is kept in assets, which is where Count reads its references.
        Services::ServiceLocator::RemoveBinding<Services::IAssetService>();
        Services::ServiceLocator::Bind<Services::IAssetService>(assets);
    }

    // Builds a row in code, without a template: the avatar is created as a child and then handed
    // to the cell, which needs it before SetData.
    UserCell* MakeRow(const std::string& name) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, canvasObject);
        go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1000, 140});
        auto* avatar = Components::ProfilePictureAvatar::Create(go, "Avatar", 110);
        avatar->DefaultAvatarSprite = defaultPicture;
        auto* cell = go->AddComponent<UserCell>();
        cell->Avatar = avatar;
        return cell;
    }
    static Networking::NWPublicUserBrief Player(const std::string& name, const std::string& url) {
        Networking::NWPublicUserBrief u{};
        u.Username = name;
        u.PictureURL = url;
        u.Rank = 4;
        return u;
    }
    // Counts the holders of a picture, which are the rows showing it plus the cache.
    int Count(const std::string& url) const { return assets->ReferenceCount(url, ""); }
    bool LoggedErrors() const {
        for (const auto& [level, text] : lines)
            if (level == Engine::LogLevel::Error) return true;
        return false;
    }
};

TEST_F(PictureRowsTest, ARowRecycledMidLoadShowsThePictureWhenItShowsThePlayerAgain) {
    const std::string url = "http://pics.test/ann.png";
    auto* row = MakeRow("Row");
    row->SetData(Player("Ann", url));
    Frames(1);
    ASSERT_EQ(source->Started(url), 1);
    row->Recycle();  // scrolled away before the picture came
    // The cancel and its exception travel through awaiting coroutines, so a few frames pass before
    // the outcome is read.
    Frames(2);
    EXPECT_EQ(source->Cancelled(), 1) << "the only caller withdrew: the download stops";
    EXPECT_EQ(row->Avatar->Sprite(), defaultPicture);
    EXPECT_FALSE(LoggedErrors()) << "a cancel is routine";

    row->SetData(Player("Ann", url));  // scrolled back
    Frames(1);
    // The first request ended in a cancel, so a row that only remembered the address would stay on
    // the default picture. The second request shows that the cancelled result was not kept.
    ASSERT_EQ(source->Started(url), 2) << "the picture is asked for again";
    source->Deliver(url);
    Frames(2);
    ASSERT_NE(row->Avatar->Sprite(), nullptr);
    EXPECT_NE(row->Avatar->Sprite(), defaultPicture) << "Ann's picture, not the default for good";
    EXPECT_EQ(row->PictureStatus()->Status, FetchStatus::Done);
    EXPECT_EQ(Count(url), 2) << "the row's reference and the cache's";

    // A row whose picture is shown is not cancelled by a recycle.
    row->Recycle();
    row->SetData(Player("Ann", url));
    Frames(1);
    // The count stays at 2 because the picture is already held, so showing the player again needs
    // no download.
    EXPECT_EQ(source->Started(url), 2);
    EXPECT_NE(row->Avatar->Sprite(), defaultPicture);
    // Destroying the row gives back its reference at once, taking the count from 2 to 1.
    Engine::GameObject::DestroyImmediate(&row->GetGameObject());
    EXPECT_EQ(Count(url), 1) << "the cache's alone";
}

TEST_F(PictureRowsTest, ARecycledRowTakesNothingFromAnotherRowOfTheSamePlayer) {
    const std::string url = "http://pics.test/bob.png";
    auto* first = MakeRow("First");
    auto* second = MakeRow("Second");
    first->SetData(Player("Bob", url));
    second->SetData(Player("Bob", url));
    Frames(1);
    // The service joins the two requests, so the source sees one download although two rows are
    // waiting.
    ASSERT_EQ(source->Started(url), 1) << "one download for both rows";
    first->Recycle();
    Frames(1);
    // A shared download may stop only when its last waiting row withdraws; stopping it here would
    // leave the second row without a picture.
    EXPECT_EQ(source->Cancelled(), 0) << "the second row still waits for it";
    source->Deliver(url);
    Frames(2);
    EXPECT_NE(second->Avatar->Sprite(), defaultPicture) << "the waiting row shows Bob";
    EXPECT_NE(second->Avatar->Sprite(), nullptr);
    EXPECT_EQ(first->Avatar->Sprite(), defaultPicture) << "the recycled row dropped what came";
    EXPECT_EQ(Count(url), 2) << "the second row's and the cache's; the recycled row gave its back";
    EXPECT_FALSE(LoggedErrors());

    first->SetData(Player("Bob", url));  // the recycled row shows Bob again
    Frames(2);
    EXPECT_EQ(source->Started(url), 1) << "held now: no second download";
    EXPECT_EQ(first->Avatar->Sprite(), second->Avatar->Sprite());
    // Two rows and the cache: the first row took a reference again, raising the count from 2 to 3.
    EXPECT_EQ(Count(url), 3);

    // Both rows gone mid-load of another picture: the download stops.
    const std::string other = "http://pics.test/cy.png";
    // Moving on to another player also gives up the rows' references to Bob's picture, which the
    // count at the end confirms.
    first->SetData(Player("Cy", other));
    second->SetData(Player("Cy", other));
    Frames(1);
    first->Recycle();
    second->Recycle();
    Frames(2);
    // Both rows shared one download, so two recycles amount to one cancel. The total was still 0
    // before this step.
    EXPECT_EQ(source->Cancelled(), 1);
    EXPECT_FALSE(LoggedErrors());
    Engine::GameObject::DestroyImmediate(&first->GetGameObject());
    Engine::GameObject::DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(Count(url), 1) << "the cache's alone";
}

}  // namespace
}  // namespace ViewsTest
