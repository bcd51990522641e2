// Which stage numbers have a routine of their own. The level's story scripts add their routines
// here; a stage number without an entry is a plain progress counter for triggers and locks.
#include "game/flow/Stages.h"

const std::map<int, Stages::StageRoutine>& Stages::StageTable() {
  static const std::map<int, StageRoutine> table = {
      {2, &Stages::Stage2},
  };
  return table;
}

// The hunt begins.
nw::Routine Stages::Stage2() {
  InitGhost();
  co_return;
}
