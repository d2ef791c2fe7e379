#pragma once
// Tells the player what the game could not keep: a save the disk refused (the game
// keeps trying), a saved game that cannot be read (left as it is), a damaged one
// replaced (what was kept, what was lost, where the damaged files are), and what an
// interrupted game paid at this start. One message box, kept across scenes.
//
// The scene sets: box (its title and body labels, and an OK button that closes it).
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class CSMessageBox;

class CSSaveNotice : public Component {
 public:
  static constexpr const char* kTag = "SaveNotice";

  Ref<CSMessageBox> box;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Problem(const std::string& why);
  EventHandle _problem;
};

}  // namespace slots
