#pragma once
// ImmediateTask: completes at its begin pass, one pass after it was made.

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class ImmediateTask final : public Future {
public:
    ImmediateTask() = default;
    void Init() { Future::Init(Engine::Segment::Update); }
    void MoveNext() override { SetIsComplete(true); }
    std::string_view TypeName() const override { return "ImmediateTask"; }
};

}  // namespace Quorvel::Common::Sequencing
