#include "HeadlessGame.h"

#include "platform/Random.h"

namespace slots {

HeadlessGame::HeadlessGame(uint64_t seed) {
  DeviceClock::Set(DefaultStart());
  Random::InitState(seed);
  Debug::ClearCaptured();
  _world = std::make_unique<World>();
}

HeadlessGame::~HeadlessGame() {
  _world.reset();
}

std::unique_ptr<HeadlessGame> HeadlessGame::Open(const std::string& scene, uint64_t seed) {
  auto game = std::make_unique<HeadlessGame>(seed);
  game->_world->LoadScene(scene);
  return game;
}

void HeadlessGame::Step(double seconds) {
  DeviceClock::Advance(TimeSpan::FromSeconds(seconds));
  _world->Step(seconds);
}

void HeadlessGame::RunFor(double seconds, double frame) {
  // Count frames rather than accumulate, so 2.5 s at 1/60 is exactly 150 frames.
  const auto whole = static_cast<long>(seconds / frame + 1e-9);
  for (long i = 0; i < whole; ++i) Step(frame);
  const double rest = seconds - static_cast<double>(whole) * frame;
  if (rest > 1e-9) Step(rest);
}

}  // namespace slots
