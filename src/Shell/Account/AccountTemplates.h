#pragma once
// The layouts of the account screens, registered as view templates under
// their screen keys: "SettingsScreen", "AccountManagementScreen",
// "NotificationsScreen", "WalletScreen", "InvitesScreen" and the five steps
// of the cash-out wizard (CashoutForm's keys). Each is a dark page with the
// navigation bar (back arrow and title) at the top.

namespace Quorvel::Shell::Account {

class AccountTemplates {
public:
    // Registers (or replaces) every template.
    static void Register();
};

}  // namespace Quorvel::Shell::Account
