#pragma once
// The plain modal message (the sign-in panels' errors).
//
// The scene sets, beside CSAppear's parts: title and body labels.
#include <string>

#include "lobby/CSAppear.h"

namespace slots {

class Label;

class CSMessageBox : public CSAppear {
 public:
  Ref<Label> title;
  Ref<Label> body;

  // Sets both labels and opens the box.
  void MesssageBox(const std::string& titleText, const std::string& bodyText);
};

}  // namespace slots
