/*
 * Builds a name-to-settings map from the prize definitions and answers lookups of sprites, inline
 * text tags and help dialogs from it. Init gives out atlas cells in definition order and starts
 * the icon fetches; OnAssetLoaded paints each result and lists the prize, and the texture is
 * uploaded once at the end. Until a fetch has ended its prize is unknown to Find, so the getters
 * give their fallbacks. The inline tags carry only an atlas name and an index, so the text that
 * shows them must use this same atlas.
 */
#include "src/Shared/Services/Implementations/PrizeService.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Resources.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Services {

using Networking::NWPrize;
using Networking::PrizeType;

namespace {

// MakeAtlas uses this both to size the texture and to place the cells, and the two must agree.
constexpr int CELLS_PER_ROW = 8;

// Gives null when no icon map exists, so the getters that fall back to it can return null as well.
std::shared_ptr<Engine::Sprite> DefaultCurrencySprite() {
    auto* icons = ObjectiveIconsMap::Instance();
    return icons ? icons->DefaultCurrencySprite : nullptr;
}

std::shared_ptr<Engine::Sprite> DefaultBoxSprite() {
    auto* icons = ObjectiveIconsMap::Instance();
    return icons ? icons->DefaultBoxSprite : nullptr;
}

// Server text shown as written inside rich text.
std::string Escaped(const std::optional<std::string>& text) {
    return Engine::RichText::Escape(text.value_or(""));
}

}  // namespace

std::string PrizeSettings::InlineSpriteString() const {
    // Both the sprite and its index are required, so a prize without a cell adds no tag to a text.
    if (!SpriteGlyph || !GlyphIndex) return {};
    return Utils::Format("<sprite=\"{0}\" index={1}>", PrizeService::DYNAMIC_SPRITE_ASSET_NAME, *GlyphIndex);
}

PrizeService::PrizeService() {
    const std::string key = std::string(DYNAMIC_SPRITE_ASSET_DIRECTORY) + "/" + DYNAMIC_SPRITE_ASSET_NAME;
    if (auto path = Engine::Resources::Resolve(key)) {
        dynamicIconsAsset = Engine::SpriteAtlas::LoadGrid(path->string(), GLYPH_SIZE, GLYPH_SIZE);
    }
    // Icons are painted into the atlas's pixels, so they must be kept.
    if (dynamicIconsAsset && dynamicIconsAsset->Count() > 0 && dynamicIconsAsset->GetTexture()->HasPixels()) {
        dynamicIcons = dynamicIconsAsset->GetTexture();
        return;
    }
    logger.Error("The prize icon atlas {0} is missing or unreadable; using {1} blank glyphs", key,
                 DEFAULT_GLYPH_COUNT);
    MakeAtlas(DEFAULT_GLYPH_COUNT);
}

PrizeService::PrizeService(int glyphCount) {
    MakeAtlas(glyphCount);
}

void PrizeService::MakeAtlas(int glyphCount) {
    // Rounds up to whole rows: 10 glyphs give (10 + 7) / 8 = 2 rows of 8 columns, and 3 glyphs
    // give one row of 3. A count of 0 still makes a texture of one cell, but no glyph is added to
    // the atlas.
    const int rows = std::max(1, (glyphCount + CELLS_PER_ROW - 1) / CELLS_PER_ROW);
    const int columns = std::clamp(glyphCount, 1, CELLS_PER_ROW);
    dynamicIcons = Engine::Texture::Create(columns * GLYPH_SIZE, rows * GLYPH_SIZE);
    dynamicIconsAsset = std::make_shared<Engine::SpriteAtlas>(dynamicIcons);
    for (int i = 0; i < glyphCount; ++i) {
        // Cells run left to right, then down: glyph 9 lies in column 1 of row 1, at x = 64 and y =
        // 64.
        const float x = static_cast<float>((i % CELLS_PER_ROW) * GLYPH_SIZE);
        const float y = static_cast<float>((i / CELLS_PER_ROW) * GLYPH_SIZE);
        dynamicIconsAsset->Add(std::string(DYNAMIC_SPRITE_ASSET_NAME) + "_" + std::to_string(i),
                               Engine::Rect(x, y, GLYPH_SIZE, GLYPH_SIZE));
    }
}

Engine::Task<void> PrizeService::Init() {
    prizeSettingsMap.clear();
    // Each fetch callback keeps this number. When Init runs again the counter moves on, and late
    // results of the earlier run no longer match it, so they neither paint nor list anything.
    const int run = ++generation;
    assetService = ServiceLocator::Get<IAssetService>();
    itemService = ServiceLocator::Get<IItemService>();
    currencyService = ServiceLocator::Get<CurrencyService>();
    helpPresenter = ServiceLocator::Get<IPrizeHelpPresenter>();
    // The services are looked up before this return, so they are in place even when there are no
    // definitions and the catalogue stays empty.
    if (!StateData::AppData.PrizeDefinitions) co_return;

    std::vector<Engine::Task<RemoteAsset>> fetches;
    std::set<std::string> names;  // listed or being fetched
    int glyph = 0;
    for (const auto& [key, definition] : StateData::AppData.PrizeDefinitions) {
        PrizeSettings settings{definition, std::nullopt, nullptr};
        const std::string name = definition.Name.value_or("");
        // The name is reserved here because a prize with an icon enters the map only when its
        // fetch ends; looking in the map would miss a duplicate still being fetched. The first
        // definition wins, and a missing name counts as the empty name.
        if (!names.insert(name).second) {
            logger.Error("The prize {0} is defined twice; the second definition is left out", name);
            continue;
        }
        if (!definition.IconUrl || definition.IconUrl->empty()) {
            prizeSettingsMap.emplace(name, std::move(settings));
            continue;
        }
        // With 64 cells, the 65th prize with an icon arrives with glyph 64 and is left out. Later
        // prizes without an icon are still listed, since they need no cell.
        if (glyph >= dynamicIconsAsset->Count()) {
            logger.Error("No glyph is left for the prize {0} ({1} glyphs); it is left out", name,
                         dynamicIconsAsset->Count());
            continue;
        }
        // The cell is fixed before the download starts, so the indices follow the order of the
        // definitions and not the order in which the icons arrive.
        settings.GlyphIndex = glyph;
        settings.SpriteGlyph = dynamicIconsAsset->Get(glyph);
        ++glyph;
        // Without an asset service the prize is still listed with its cell, but nothing is painted
        // into it.
        if (!assetService) {
            prizeSettingsMap.emplace(name, std::move(settings));
            continue;
        }
        // The settings are captured by value because the loop's own object is gone by the time the
        // fetch ends. The captured this means that the service must outlive its fetches.
        fetches.push_back(assetService->GetRemoteSprite(
            *definition.IconUrl, [this, run, settings](const RemoteAsset& remoteAsset) {
                if (run == generation) OnAssetLoaded(settings, remoteAsset);
            }));
    }
    co_await Engine::WhenAll(std::move(fetches));
    // Painting changes only the pixels held in memory, so one upload here covers all icons. A run
    // overtaken by a newer Init leaves the upload to that one.
    if (run == generation && dynamicIcons->HasPixels()) dynamicIcons->Apply();
}

void PrizeService::OnAssetLoaded(const PrizeSettings& settings, const RemoteAsset& remoteAsset) {
    if (remoteAsset.Sprite && settings.SpriteGlyph) {
        PaintIntoCell(*dynamicIcons, settings.SpriteGlyph->TextureRect(), *remoteAsset.Sprite);
    }
    // Runs without a sprite too, so a failed download costs the prize its picture but not its
    // place in the catalogue.
    prizeSettingsMap.emplace(settings.PrizeConfig.Name.value_or(""), settings);
}

void PrizeService::PaintIntoCell(Engine::Texture& atlas, const Engine::Rect& cell,
                                 const Engine::Sprite& icon) {
    const auto& source = icon.GetTexture();
    // Without readable pixels on both sides nothing is painted and the cell stays as it was.
    if (!source || !source->HasPixels() || !atlas.HasPixels()) return;
    const Engine::Rect from = icon.TextureRect();
    const int sw = static_cast<int>(from.width), sh = static_cast<int>(from.height);
    const int cw = static_cast<int>(cell.width), ch = static_cast<int>(cell.height);
    if (sw <= 0 || sh <= 0 || cw <= 0 || ch <= 0) return;
    // The 1.0 keeps small icons from being enlarged. A 128 by 64 icon in a 64 by 64 cell gets the
    // scale min(1, 0.5, 1) = 0.5, becomes 64 by 32, and is placed 16 pixels from the cell's top
    // and bottom edges.
    const double scale = std::min({1.0, static_cast<double>(cw) / sw, static_cast<double>(ch) / sh});
    // A very thin icon could round to nothing: 640 by 1 at scale 0.1 has a height of 0.1, which is
    // raised to 1.
    const int dw = std::max(1, static_cast<int>(std::lround(sw * scale)));
    const int dh = std::max(1, static_cast<int>(std::lround(sh * scale)));
    const int ox = static_cast<int>(cell.x) + (cw - dw) / 2, oy = static_cast<int>(cell.y) + (ch - dh) / 2;
    const int sx0 = static_cast<int>(from.x), sy0 = static_cast<int>(from.y);
    for (int y = 0; y < dh; ++y) {
        // The source rows and columns that this target pixel covers (a box filter).
        const int y0 = static_cast<int>(y / scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) / scale));
        for (int x = 0; x < dw; ++x) {
            // At scale 0.5, target column 3 averages source columns 6 and 7. The lower bound of x0
            // + 1 makes sure that at least one column is asked for.
            const int x0 = static_cast<int>(x / scale),
                      x1 = std::max(x0 + 1, static_cast<int>((x + 1) / scale));
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            // Clamped to the icon's own size, so that rounding does not pull in pixels of a
            // neighbouring sprite on the same texture.
            for (int yy = y0; yy < std::min(y1, sh); ++yy) {
                for (int xx = x0; xx < std::min(x1, sw); ++xx) {
                    const Engine::Color32 c = source->GetPixel(sx0 + xx, sy0 + yy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    ++n;
                }
            }
            // Avoids a division by zero when the clamped range is empty; that target pixel is left
            // alone.
            if (n == 0) continue;
            atlas.SetPixel(ox + x, oy + y,
                           {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                            static_cast<std::uint8_t>(b / n), static_cast<std::uint8_t>(a / n)});
        }
    }
}

// The pointer leads into the map and stays valid until the next Init clears it, so callers must
// not keep it.
const PrizeSettings* PrizeService::Find(const std::string& name) const {
    auto it = prizeSettingsMap.find(name);
    return it == prizeSettingsMap.end() ? nullptr : &it->second;
}

PrizeType PrizeService::GetPrizeTypeFor(const NWPrize& prize) const {
    const auto* s = Find(prize.Name.value_or(""));
    return s ? s->PrizeConfig.Type : PrizeType::None;
}

std::shared_ptr<Engine::Sprite> PrizeService::GetSpriteFor(const NWPrize& prize, bool useFallback) const {
    return GetSpriteFor(prize.Name.value_or(""), useFallback);
}

std::shared_ptr<Engine::Sprite> PrizeService::GetSpriteFor(const std::string& prizeName,
                                                           bool useFallback) const {
    const auto* s = Find(prizeName);
    // An unknown prize gets the default sprite whatever useFallback says; the flag counts only for
    // a listed prize without a glyph.
    if (!s) return DefaultCurrencySprite();
    if (s->SpriteGlyph) return s->SpriteGlyph;
    return useFallback ? DefaultCurrencySprite() : nullptr;
}

std::shared_ptr<Engine::Sprite> PrizeService::GetBoxSpriteFor(const NWPrize& prize) const {
    const auto* s = Find(prize.Name.value_or(""));
    // Only a currency box with its own icon shows that icon; a prize of another type gets the
    // default box even if it has a glyph.
    if (s && s->PrizeConfig.Type == PrizeType::CurrencyBox && s->PrizeConfig.IconUrl &&
        !s->PrizeConfig.IconUrl->empty() && s->SpriteGlyph) {
        return s->SpriteGlyph;
    }
    return DefaultBoxSprite();
}

std::shared_ptr<Engine::Sprite> PrizeService::GetSpriteForItemParts() const {
    const auto* s = Find(ITEM_PARTS);
    return s && s->SpriteGlyph ? s->SpriteGlyph : DefaultCurrencySprite();
}

std::string PrizeService::GetInlineSpriteStringForItemParts() const {
    const auto* s = Find(ITEM_PARTS);
    // The plain word keeps the amount readable when the parts have no glyph.
    return s && s->SpriteGlyph ? s->InlineSpriteString() : "Pieces";
}

std::optional<std::string> PrizeService::GetInlineSpriteStringFor(const NWPrize& prize) const {
    const auto* s = Find(prize.Name.value_or(""));
    if (!s) {
        // With no settings only the override text can be shown, and even an empty one is returned;
        // nullopt means there is nothing to show.
        if (!prize.OverrideText) return std::nullopt;
        return Escaped(prize.OverrideText);
    }
    const std::string tag = s->InlineSpriteString();
    const std::string amount = std::to_string(prize.Amount);
    // Items return here, and both currencies do when the currency service exists, so their
    // override text is not used. Without that service a currency falls through to the general form
    // below. A fractional item with amount 5 gives its tag, "5 " and then the tag of the parts.
    switch (s->PrizeConfig.Type) {
        case PrizeType::Item: {
            auto item = itemService ? itemService->GetItem(prize.Name.value_or("")) : nullptr;
            if (item && item->IsFractional()) return tag + amount + " " + GetInlineSpriteStringForItemParts();
            return tag + amount;
        }
        case PrizeType::Secondary:
            if (currencyService) return currencyService->ToFormattedSecondary(prize.Amount);
            break;
        case PrizeType::Tokens:
            if (currencyService) return currencyService->ToFormattedDefault(prize.Amount);
            break;
        default:
            break;
    }
    if (prize.OverrideText && !prize.OverrideText->empty()) {
        // DisplayIcon counts only together with an override text; the plain amount below carries
        // the tag whenever there is one.
        return prize.DisplayIcon ? tag + Escaped(prize.OverrideText) : Escaped(prize.OverrideText);
    }
    return tag + amount;
}

void PrizeService::ShowDialogForPrizeType(const std::string& prizeName) {
    const auto* s = Find(prizeName);
    if (!s) {
        logger.Warn("Unknown prize having name:" + prizeName);
        return;
    }
    // Looked up again because the presenter may be bound only after Init has run.
    if (!helpPresenter) helpPresenter = ServiceLocator::Get<IPrizeHelpPresenter>();
    if (!helpPresenter) {
        logger.Warn("No help dialogs to show the help of {0}", prizeName);
        return;
    }
    const std::string description = s->PrizeConfig.Description.value_or("");
    // The presenter receives callbacks that hold this, so the service must still exist when one is
    // called.
    auto megaSpin = [this] { ShowSpinScreen(AwardTokensType::Mega); };
    switch (s->PrizeConfig.Type) {
        case PrizeType::Tokens:
            helpPresenter->ShowItemHelp("Bonus Cash", description, GetSpriteFor(prizeName, false));
            return;
        case PrizeType::Secondary:
            helpPresenter->ShowSecondaryCurrencyHelp([this] { GoToArcade(); });
            return;
        case PrizeType::PowerUp:
            helpPresenter->ShowMegaJumpHelp(megaSpin);
            return;
        case PrizeType::GameUnlock:
            helpPresenter->ShowItemHelp("New Game", description, GetSpriteFor(prizeName, false));
            return;
        case PrizeType::CurrencyBox:
            helpPresenter->ShowItemHelp("Golden Cash Box", description, GetSpriteFor(prizeName, false));
            return;
        case PrizeType::Item:
            if (prizeName == "MegaSpin") {
                helpPresenter->ShowMegaJumpHelp(megaSpin);
            } else if (prizeName == "BasicSpin") {
                helpPresenter->ShowBasicSpinHelp([this] { ShowSpinScreen(AwardTokensType::Basic); });
            } else if (prizeName == "LoyaltyPointParts") {
                helpPresenter->ShowGemHelp([this] { ShowInviteScreen(); });
            }
            // An item with another name opens no dialog and logs nothing.
            return;
        default:
            logger.Warn("Prize type not supported:{0}", Networking::EnumToString(s->PrizeConfig.Type));
            return;
    }
}

void PrizeService::GoToArcade() {
    auto bar = ServiceLocator::Get<BottomBarService>();
    // Checked before the dialogs are dismissed, so a missing screen does not close them for
    // nothing. With no bar at all the dialogs are still dismissed.
    if (bar && !bar->HasScreen("ArcadeScreen")) {
        // The goals tab would not open: the screens stay as they are.
        logger.Warn("No screen is registered under 'ArcadeScreen': the current screen stays");
        return;
    }
    if (helpPresenter) helpPresenter->DismissCurrentGroup();
    if (bar) bar->ShowScreen("ArcadeScreen");
}

void PrizeService::ShowSpinScreen(AwardTokensType type) {
    if (helpPresenter) helpPresenter->ShowScreen("AwardTokensScreen", type);
}

void PrizeService::ShowInviteScreen() {
    // A missing referral link is passed on as an empty string.
    if (helpPresenter)
        helpPresenter->ShowScreen("InvitesScreen", StateData::AppData.ReferralLink.value_or(std::string()));
}

}  // namespace Quorvel::Common::Services
