/*
 * Holds the fixed wording that InviteScreen puts on its labels and into the message it shares.
 */
#pragma once
// The texts of the invite screen.

namespace Quorvel::Shell::Account {

struct InviteLocalization {
    static constexpr const char* TITLE = "Invite friends, earn Gems!";
    // Shown as it stands, without a pass through fmt, so braces added here would appear literally.
    static constexpr const char* DESCRIPTION_FORMAT =
        "Gems are awarded to players who help grow and shape our community. Earn Gems by inviting friends, "
        "playing regularly and hosting and joining tournaments!\n\nPlayers with the most Gems can earn big "
        "drops "
        "of cash and crypto, and can use them for future rewards in Quorvel and its Tournament Economy.";
    static constexpr const char* LOYALTY_POINTS_LEADERBOARD_TEXT = "See Full Leaderboard";
    static constexpr const char* BUTTON_TEXT = "Send Invite Link";
    static constexpr const char* COPY_SUCCESS = "Copied to clipboard";
    // {0} receives the referral link at run time; a literal brace would have to be doubled.
    static constexpr const char* SHARE_REFERRAL_LINK_FORMAT =
        "Hey I'm challenging you in Quorvel! a new kind of game for free cash + crypto. It's your move. Use "
        "my "
        "link for a signup award: {0}";
    static constexpr const char* CRYPTO_PORTAL_BUTTON_TEXT = "CRYPTO PORTAL";
    // The link tag marks the region CopyAt looks for; without it a tap copies nothing.
    static constexpr const char* COPY_TO_CLIPBOARD = "<link=\"link\">Copy link to clipboard</link>";
};

}  // namespace Quorvel::Shell::Account
