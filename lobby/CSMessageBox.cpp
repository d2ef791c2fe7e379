/*
 * Shows one message at a time and queues the rest. MesssageBox shows or queues, and OnClose chains
 * a step onto the close callback that shows the oldest waiting message. Tell finds the box by its
 * tag and falls back to the log.
 */
#include "lobby/CSMessageBox.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"

namespace slots {

void CSMessageBox::MesssageBox(const std::string& titleText, const std::string& bodyText) {
  if (active()) {
    _waiting.emplace_back(titleText, bodyText);
    return;
  }
  Show(titleText, bodyText);
}

void CSMessageBox::Show(const std::string& titleText, const std::string& bodyText) {
  if (title) title->text(titleText);
  if (body) body->text(bodyText);
  Appear();
}

void CSMessageBox::OnClose() {
  // The next message once this one has gone, after the caller's own callback.
  Ref<CSMessageBox> self(this);
  auto callback = std::move(_onCloseCallback);
  _onCloseCallback = [self, callback] {
    if (callback) callback();
    // The caller's callback may have opened the box again; the queue then waits for that message
    // to close.
    if (!self || self->_waiting.empty() || self->active()) return;
    // Moved out first, since pop_front destroys the pair.
    auto [titleText, bodyText] = std::move(self->_waiting.front());
    self->_waiting.pop_front();
    self->Show(titleText, bodyText);
  };
  CSAppear::OnClose();
}

void CSMessageBox::Tell(const std::string& titleText, const std::string& bodyText) {
  GameObject* go = GameObject::FindWithTag("MessageBox");
  if (auto* box = go ? go->GetComponent<CSMessageBox>() : nullptr)
    box->MesssageBox(titleText, bodyText);
  else
    Debug::Log(titleText + ": " + bodyText);
}

}  // namespace slots
