#include "ui/CSSaveNotice.h"

#include "core/CSGameSettings.h"
#include "lobby/CSMessageBox.h"

namespace slots {

void CSSaveNotice::Start() {
  CSGameSettings* settings = CSGameSettings::instance;
  if (!settings) return;
  Ref<CSSaveNotice> self(this);
  _problem = settings->SaveProblemChangedEvent.Add(self, &CSSaveNotice::Problem);
  // What the start already found: a file it may not read, a save that failed, or
  // an interrupted game settled.
  std::string settled = settings->TakeSettledNotice();
  if (const std::string& owed = settings->owedNotice(); !owed.empty())
    settled += (settled.empty() ? "" : " ") + owed;
  if (!settings->saveProblem().empty())
    Problem(settings->saveProblem());
  else if (!settings->recoveryNotice().empty() && box)
    box->MesssageBox("SAVED GAME DAMAGED",
                     settings->recoveryNotice() + (settled.empty() ? "" : " " + settled));
  else if (!settled.empty() && box)
    box->MesssageBox("WELCOME BACK", settled);
}

void CSSaveNotice::OnDestroy() {
  if (CSGameSettings::instance) {
    CSGameSettings::instance
        ->TakeSettledNotice();  // it belonged to this run of the notice, told or not
    CSGameSettings::instance->SaveProblemChangedEvent.Remove(_problem);
  }
}

// Told once per problem; saving again closes nothing, the player does.
void CSSaveNotice::Problem(const std::string& why) {
  if (why.empty() || !box) return;
  box->MesssageBox("PROGRESS NOT SAVED", why);
}

}  // namespace slots
