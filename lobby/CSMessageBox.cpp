#include "lobby/CSMessageBox.h"

#include "platform/ui/Label.h"

namespace slots {

void CSMessageBox::MesssageBox(const std::string& titleText, const std::string& bodyText) {
  if (title) title->text(titleText);
  if (body) body->text(bodyText);
  Appear();
}

}  // namespace slots
