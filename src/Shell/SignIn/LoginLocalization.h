/*
 * Holds the wording of the sign-in flow as compile-time constants, without any logic. Some texts
 * are complete, some are phrases without an ending, and some carry a numbered placeholder that has
 * to be filled before display. A new wording must keep the placeholder of the old one.
 */
#pragma once
// The texts of the sign-in screens.

namespace Quorvel::Shell::SignIn::LoginLocalization {

inline constexpr const char* INSTRUCTIONS_TITLE = "How it works";
inline constexpr const char* STEP_ONE = "Play simple 1min games for cash and rewards";
inline constexpr const char* STEP_TWO = "Join global tournaments for huge prizes";
inline constexpr const char* STEP_THREE = "Keep playing for BIG money, then cash out or donate";
inline constexpr const char* WATCH_VIDEO = "WATCH VIDEO TO LEARN MORE";
inline constexpr const char* SKIP_LABEL = "Skip";
// Worded for a new player, who has no earlier method to match; the text after it reminds a
// returning player to pick the method the account was set up with.
inline constexpr const char* SIGN_UP_LOGIN_PROMPT_FTUE = "Choose Signup Option:";
inline constexpr const char* SIGN_UP_LOGIN_PROMPT =
    "Choose Login Option:\n(must be same method used for account setup)";
inline constexpr const char* SIGN_UP_WITH_GOOGLE_LABEL = "SIGN UP WITH GOOGLE";
inline constexpr const char* CONTINUE_WITH_GOOGLE_LABEL = "CONTINUE WITH GOOGLE";
inline constexpr const char* SIGN_UP_WITH_APPLE_LABEL = "SIGN UP WITH APPLE";
inline constexpr const char* CONTINUE_WITH_APPLE_LABEL = "CONTINUE WITH APPLE";
inline constexpr const char* SIGN_UP_WITH_FACEBOOK_LABEL = "SIGN UP WITH FACEBOOK";
inline constexpr const char* CONTINUE_WITH_FACEBOOK_LABEL = "CONTINUE WITH FACEBOOK";
// The two phone labels read the same but stay separate constants, so either wording can change
// without touching the code that picks one.
inline constexpr const char* SIGN_UP_WITH_PHONE_NUMBER_LABEL = "USE PHONE NUMBER (US or CAN)";
inline constexpr const char* LOGIN_WITH_PHONE_NUMBER_LABEL = "USE PHONE NUMBER (US or CAN)";
inline constexpr const char* MESSAGE_RATES = "SMS data rates may apply.";
inline constexpr const char* ENTER_PHONE_NUMBER_PROMPT = "Enter phone number\n(US & Canada only)";
// The error contexts are phrases that name an action, in lower case and without a full stop; a new
// one should keep that form.
inline constexpr const char* LOGIN_ERROR_CONTEXT = "signing up or logging in";
// {0} is where the code went, on a line of its own.
inline constexpr const char* CODE_RESENT = "Code resent to\n{0}";
inline constexpr const char* CONFIRM_ERROR_CONTEXT = "confirming code";
inline constexpr const char* RESEND_CODE_ERROR_CONTEXT = "requesting code resend";
inline constexpr const char* SESSION_ERROR_CONTEXT = "starting your session";
inline constexpr const char* USERNAME_TITLE = "New account created! Grab a username and start winning.";
// Only tells the player the rule; nothing here enforces it, so it has to follow whatever check the
// names go through.
inline constexpr const char* USERNAME_INSTRUCTIONS = "3-12 chars (may use periods and underscores)";
// Adjacent literals are joined with nothing between them, so each piece needs its own trailing
// space.
inline constexpr const char* INVITER_MESSAGING =
    "You and your friend are now connected! Battle them, join their tournaments, and share a signup bonus "
    "(Free Gem!) when you complete training.";
inline constexpr const char* LETS_PLAY = "LET'S PLAY";
inline constexpr const char* INVITED_BY_FORMAT = "INVITED BY {0}";
inline constexpr const char* INVITED_FRIEND = "FRIEND?";
inline constexpr const char* ACTIVATE_ERROR_CONTEXT = "activating user";
inline constexpr const char* QUEUE_EXPLANATION =
    "Welcome to Quorvel! Prepare to battle for glory, riches, and much more. We're expanding as quickly as "
    "we "
    "can.";
// Has no placeholder, unlike the text after it, so it can be shown as it stands when no place is
// known.
inline constexpr const char* QUEUE_TEMP = "Success!\nSpots are opening up and we'll text you shortly.";
// {0} is the player's place in the queue, from 1.
inline constexpr const char* QUEUE_POSITION =
    "Success!\nYou are number {0} in line. Spots are opening up and we'll text you shortly.";
inline constexpr const char* QUEUE_ERROR = "Error while refreshing Queue";
inline constexpr const char* SIGN_UP_WAITING_PROMPT = "Please wait...";
// A web sign-in whose login page could not be opened (no browser to open it).
inline constexpr const char* BROWSER_UNAVAILABLE_TITLE = "No Browser";
inline constexpr const char* BROWSER_UNAVAILABLE_BODY =
    "The sign-in page could not be opened in a web browser. Set up a browser and try again, or use your "
    "phone number.";
inline constexpr const char* REFERRAL_TITLE = "Did a friend invite you?";
inline constexpr const char* REFERRAL_EXPLANATION =
    "Add their username here and you'll both get a big headstart in the game.";
inline constexpr const char* REFERRAL_ERROR = "We couldn't find a user with that name.";
// A phrase like the error contexts, whereas REFERRAL_ERROR is a whole sentence.
inline constexpr const char* REFERRAL_ERROR_REASON = "setting inviter";

}  // namespace Quorvel::Shell::SignIn::LoginLocalization
