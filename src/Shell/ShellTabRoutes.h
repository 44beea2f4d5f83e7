#pragma once
// The states the shell's tab screens take when the bottom bar (or code)
// opens them: the tower and home screens a ShellTransitionData (absent
// allowed), the leaderboard its board (the activity board when absent).

namespace Quorvel::Shell {

class ShellTabRoutes {
public:
    static void Register();
};

}  // namespace Quorvel::Shell
