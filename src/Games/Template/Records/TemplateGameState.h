#pragma once
// The template game's round state: it carries nothing.

#include <boost/describe/class.hpp>

#include "src/Shared/Networking/Records/IGameState.h"

namespace Quorvel::Games::TemplateGame {

struct TemplateGameState : ::Quorvel::Common::Networking::IGameState {};
BOOST_DESCRIBE_STRUCT(TemplateGameState, (), ())

}  // namespace Quorvel::Games::TemplateGame
