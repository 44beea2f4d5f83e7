#pragma once
// PrizeService: the prize catalogue. Init walks the app data's prize
// definitions in order; a prize with an icon address takes the next glyph
// cell of the "DynamicIcons" atlas and its icon, fetched through the asset
// service, is painted into that cell (scaled down to fit when larger). A
// prize is listed at once without an icon, or once its fetch has ended
// (also when it failed; the cell then stays as it was). Init ends after all
// fetches and uploads the painted atlas.
//
// A prize that finds no free glyph, or that repeats a name already listed,
// is left out with an error; start-up goes on.
//
//     text->SetSprites(prizes->DynamicIcons());
//     text->SetText(*prizes->GetInlineSpriteStringFor(prize));  // "<sprite=\"DynamicIcons\" index=2>500"
//
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "src/Shared/Networking/Records/NWPrizeConfig.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/RemoteAsset.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class IAssetService;
class IItemService;
class CurrencyService;

struct PrizeSettings {
    Networking::NWPrizeConfig PrizeConfig;
    // The glyph's place in the atlas; none for a prize without an icon.
    std::optional<int> GlyphIndex;
    std::shared_ptr<Engine::Sprite> SpriteGlyph;

    // "<sprite="DynamicIcons" index=N>"; empty without a glyph.
    std::string InlineSpriteString() const;
};

class PrizeService final : public IPrizeService {
public:
    static constexpr const char* DYNAMIC_SPRITE_ASSET_DIRECTORY = "Sprites";
    static constexpr const char* DYNAMIC_SPRITE_ASSET_NAME = "DynamicIcons";
    static constexpr const char* ITEM_PARTS = "ItemParts";
    static constexpr int DEFAULT_GLYPH_COUNT = 64;
    static constexpr int GLYPH_SIZE = 64;  // pixels, square cells

    // The atlas "Sprites/DynamicIcons" of the resource store, cut into
    // cells of GLYPH_SIZE; when the store has none (or it does not read),
    // an error is logged and DEFAULT_GLYPH_COUNT cells are made in code.
    PrizeService();
    // `glyphCount` empty cells of GLYPH_SIZE made in code, eight to a row.
    explicit PrizeService(int glyphCount);

    Engine::Task<void> Init() override;
    std::optional<std::string> GetInlineSpriteStringFor(const Networking::NWPrize& prize) const override;
    std::shared_ptr<Engine::Sprite> GetSpriteFor(const Networking::NWPrize& prize,
                                                 bool useFallback) const override;
    std::shared_ptr<Engine::Sprite> GetSpriteFor(const std::string& prizeName,
                                                 bool useFallback) const override;
    std::shared_ptr<Engine::Sprite> GetBoxSpriteFor(const Networking::NWPrize& prize) const override;
    Networking::PrizeType GetPrizeTypeFor(const Networking::NWPrize& prize) const override;
    void ShowDialogForPrizeType(const std::string& prizeName) override;
    std::shared_ptr<Engine::Sprite> GetSpriteForItemParts() const override;
    std::string GetInlineSpriteStringForItemParts() const override;
    std::shared_ptr<Engine::SpriteAtlas> DynamicIcons() const override { return dynamicIconsAsset; }

    const PrizeSettings* Find(const std::string& name) const;

    // Paints `icon` into the glyph rectangle `cell` of `atlas`: as it is when
    // it fits, else scaled down (keeping its proportions) to fit; centred.
    static void PaintIntoCell(Engine::Texture& atlas, const Engine::Rect& cell, const Engine::Sprite& icon);

private:
    void MakeAtlas(int glyphCount);
    void OnAssetLoaded(const PrizeSettings& settings, const RemoteAsset& remoteAsset);
    void GoToArcade();
    void ShowSpinScreen(AwardTokensType type);
    void ShowInviteScreen();

    std::map<std::string, PrizeSettings> prizeSettingsMap;
    std::shared_ptr<Engine::SpriteAtlas> dynamicIconsAsset;
    std::shared_ptr<Engine::Texture> dynamicIcons;
    std::shared_ptr<IAssetService> assetService;
    std::shared_ptr<IItemService> itemService;
    std::shared_ptr<CurrencyService> currencyService;
    std::shared_ptr<IPrizeHelpPresenter> helpPresenter;
    // Bumped by each Init, so a fetch of an earlier catalogue adds nothing.
    int generation = 0;
    Utils::Logger logger = Utils::Logger::GetLogger<PrizeService>();
};

}  // namespace Quorvel::Common::Services
