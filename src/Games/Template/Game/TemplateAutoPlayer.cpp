/*
 * Steps a small state machine once per Tick: wait for the shell, start a match, tap through it,
 * land, and start again until the time is up. The start runs as a task that later ticks poll, so
 * Tick itself never blocks. Moving in and out of a game location tells it when a match has ended,
 * and stageSince_ times the pauses between matches. Within a match, openRound_ and tappedRound_
 * limit it to one tap a round, after a short delay.
 */
#include "src/Games/Template/Game/TemplateAutoPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/Navigation/Navigator.h"

namespace Quorvel::Games::TemplateGame {

using ::Quorvel::Common::Navigator;
using ::Quorvel::Common::NavLocations;

TemplateAutoPlayer::TemplateAutoPlayer(::Quorvel::Common::Networking::UserPlaySessionType type,
                                       double seconds)
    : type_(type), seconds_(seconds) {}

void TemplateAutoPlayer::Tick() {
    if (done_) return;
    const double now = Engine::Time::RealtimeSinceStartup();
    const NavLocations here = Navigator::CurrentNavLocation();
    const bool inGame = Navigator::IsNavLocationGame(here);
    // Somewhere the player can start from: not a match, nothing loading.
    const bool settled = !inGame && here != NavLocations::None && here != NavLocations::AppEntry &&
                         Navigator::CurrentLoadingScene() == NavLocations::None;
    auto start = [&] {
        ++started_;
        Engine::Log::InfoF("Autoplay: match {} started", started_);
        starting_ = Engine::Start(TemplateMatchStarter::Start(type_));
        stage_ = Stage::Starting;
        // Round numbers can repeat from match to match, so the last match's tapped round must not
        // make this one skip its own.
        tappedRound_ = openRound_ = -1;
        match_ = {};
    };
    switch (stage_) {
        case Stage::WaitingForShell:
            if (here != NavLocations::Shell) return;
            // The playing time counts from the first arrival in the shell, not from construction.
            until_ = now + seconds_;
            start();
            return;
        case Stage::Starting:
            if (!starting_.IsCompleted()) return;
            // The result is read only once the task is known to have neither faulted nor been
            // cancelled.
            if (!starting_.IsFaulted() && !starting_.IsCanceled() && starting_.Result()) {
                stage_ = Stage::InMatch;
                return;
            }
            Engine::Log::WarningF("Autoplay: match {} did not start; trying again", started_);
            // The start was counted before its outcome was known, so a refused one is taken back
            // and the next try reuses its number.
            --started_;
            stage_ = Stage::Landed;
            // The pause counts from now, a settle's worth of it already spent.
            stageSince_ = now + RETRY_SECONDS - SETTLE_SECONDS;
            return;
        case Stage::InMatch:
            if (inGame) {
                TapIfDue(now);
                return;
            }
            ++ended_;
            Engine::Log::InfoF("Autoplay: match {} ended", ended_);
            stage_ = Stage::Landed;
            stageSince_ = now;
            return;
        case Stage::Landed:
            // The time limit is tested only here, so a match under way when it passes is still
            // played to its end.
            if (now >= until_) {
                done_ = true;
                stage_ = Stage::Done;
                Engine::Log::InfoF("Autoplay: done after {} matches", ended_);
                return;
            }
            if (!settled) {
                // An unsettled place keeps pushing the start back, but max keeps the later moment
                // a refused start has set.
                stageSince_ = std::max(stageSince_, now);
                return;
            }
            // After a refusal at second 10, stageSince_ is 10 + 3 - 1 = 12, so the next start
            // comes at 13.
            if (now - stageSince_ >= SETTLE_SECONDS) start();
            return;
        case Stage::Done:
            return;
    }
}

void TemplateAutoPlayer::TapIfDue(double now) {
    if (!match_)
        match_ =
            Engine::Ref<TemplateGameManager>(Engine::GameObject::FindObjectOfType<TemplateGameManager>());
    TemplateGameManager* match = match_.Get();
    if (!match || !match->CanInteract) {
        // Closed input forgets the open round, so the delay starts afresh if the same round opens
        // again.
        openRound_ = -1;
        return;
    }
    const int round = match->RoundNumber();
    if (round == tappedRound_) return;
    if (round != openRound_) {
        openRound_ = round;
        openSince_ = now;
    }
    if (now - openSince_ < TAP_DELAY_SECONDS) return;
    // With no enabled button nothing is marked as tapped, and the next tick looks again.
    for (auto& b : match->buttons) {
        if (!b || !b->IsButtonEnabled()) continue;
        const Engine::Vector3 at = b->GetGameObject().GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
        tappedRound_ = round;
        return;
    }
}

}  // namespace Quorvel::Games::TemplateGame
