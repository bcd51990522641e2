// Which stage numbers have a routine of their own. The level's story scripts add their routines
// here; a stage number without an entry is a plain progress counter for triggers and locks.
#include "game/flow/Stages.h"

const std::map<int, Stages::StageRoutine>& Stages::StageTable() {
  static const std::map<int, StageRoutine> table = {
      {1, &Stages::Stage1},     {2, &Stages::Stage2},     {3, &Stages::Stage3},
      {101, &Stages::Stage101}, {102, &Stages::Stage102}, {103, &Stages::Stage103},
      {104, &Stages::Stage104},
  };
  return table;
}

// The hunt begins.
nw::Routine Stages::Stage2() {
  InitGhost();
  co_return;
}
