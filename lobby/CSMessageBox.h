#pragma once
// The plain modal message (the sign-in panels' errors).
//
// The scene sets, beside CSAppear's parts: title and body labels.
#include <deque>
#include <string>
#include <utility>

#include "lobby/CSAppear.h"

namespace slots {

class Label;

class CSMessageBox : public CSAppear {
 public:
  Ref<Label> title;
  Ref<Label> body;

  // Sets both labels and opens the box; while a message shows, the next one
  // waits for it to close, so none is lost under another.
  void MesssageBox(const std::string& titleText, const std::string& bodyText);
  void OnClose() override;
  // The scene's box (tagged "MessageBox") says it; the log when there is none.
  static void Tell(const std::string& titleText, const std::string& bodyText);

  size_t waiting() const { return _waiting.size(); }

 private:
  void Show(const std::string& titleText, const std::string& bodyText);
  std::deque<std::pair<std::string, std::string>> _waiting;
};

}  // namespace slots
