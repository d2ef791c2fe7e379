#pragma once
// The long-lived services, made once on the first screen that runs (the
// start-up scene in the game; any screen opened on its own in tests and
// scripts) and kept across scenes: a later screen's copies destroy themselves.
namespace slots {

void BuildServices();

}  // namespace slots
