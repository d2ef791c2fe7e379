/*
 * Writes the scatter count into the notice, then opens it through the base class.
 */
#include "machines/classic_seven/CSCSBonusNotice.h"

#include "platform/Log.h"
#include "platform/ui/Label.h"

namespace slots {

std::string CSCSBonusNotice::Message(int32_t scatterCount) {
  return std::to_string(scatterCount) + " free spins stars! The bonus arrives in a later version.";
}

void CSCSBonusNotice::Appear(int32_t scatterCount) {
  _count = scatterCount;
  // The text is set before opening, so the board does not appear with an earlier count.
  if (message) message->text(Message(scatterCount));
  Debug::Log("bonus with " + std::to_string(scatterCount) + " scatters: stand-in, pays nothing");
  CSAppear::Appear();
}

}  // namespace slots
