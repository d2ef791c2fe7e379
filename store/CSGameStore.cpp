#include "store/CSGameStore.h"

#include "platform/ui/Label.h"

namespace slots {

void CSGameStore::Appear() {
  if (message) message->text(kMessage);
  CSAppear::Appear();
}

}  // namespace slots
