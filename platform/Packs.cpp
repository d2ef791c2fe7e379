#include "platform/Packs.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/Log.h"
#endif

namespace slots {

#ifdef __EMSCRIPTEN__
namespace {
// The page's answer (web/shell.html): 1 there, 0 on its way, -1 failed.
// clang-format off
EM_JS(int, PackState, (const char* name), {
  return Module.slotsPack ? Module.slotsPack(UTF8ToString(name)) : 1;
});
// clang-format on
}  // namespace

void Packs::Request(const std::string& name) {
  PackState(name.c_str());
}

bool Packs::Await(const std::string& name) {
  int state;
  while ((state = PackState(name.c_str())) == 0) emscripten_sleep(10);
  if (state < 0) Debug::LogWarning("the art of " + name + " did not come down");
  return state > 0;
}
#else
void Packs::Request(const std::string&) {}

bool Packs::Await(const std::string&) {
  return true;
}
#endif

}  // namespace slots
