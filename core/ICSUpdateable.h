#pragma once

namespace slots {

// Anything advanced once per frame by its owner.
class ICSUpdateable {
 public:
  virtual ~ICSUpdateable() = default;
  virtual void Tick() = 0;
};

}  // namespace slots
