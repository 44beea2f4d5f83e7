#pragma once
// CashOutState: the player's choices in one run of the cash-out wizard. The
// start step makes it; every later step of the run holds the same record
// (CashoutForm's state is a shared handle to it). The server's figures stay
// in StateData::CashoutData.

#include <cstdint>
#include <memory>
#include <string>

namespace Quorvel::Shell::Account {

struct CashOutState {
    // Share of the winnings given to the charity, whole percent 0..100.
    std::int32_t DonationPercentage = 0;
    // The donation in cents.
    std::int64_t DonationAmount = 0;
    // The payee's e-mail address as typed.
    std::string Payee;
    // The player's own share in cents.
    std::int64_t FinalCashoutAmount = 0;
};

using CashOutStateRef = std::shared_ptr<CashOutState>;

}  // namespace Quorvel::Shell::Account
