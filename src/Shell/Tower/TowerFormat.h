#pragma once
// Small helpers the tower's widgets share: amounts through the currency
// service, a remote picture load whose result only its callback needs.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"

namespace Quorvel::Shell::Tower::TowerFormat {

// CurrencyService::ToFormattedDefault, or the bare number without the service.
std::string Formatted(std::int64_t amount);
// CurrencyService::ToLocalizedDefault, or the bare number without the service.
std::string Localized(std::int64_t amount);

template <typename T>
Engine::Task<void> Discard(Engine::Task<T> task) {
    (void)co_await std::move(task);
}

}  // namespace Quorvel::Shell::Tower::TowerFormat
