#pragma once
// A noise point on an object (a dropped hand item): with its own chance it sends the ghost to
// where it lies.
class GhostLure {
 public:
  virtual ~GhostLure() = default;
  virtual void TriggerGhostPosition() = 0;
};
