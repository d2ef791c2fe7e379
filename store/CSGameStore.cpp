/*
 * Shows and hides the store as one entry in the modal queue, and turns a tap on a pack into a
 * video, a purchase, or a purchase held until sign-in. Results come back later: paid packs through
 * the two purchase events hooked in OnEnable, the free pack through the callbacks handed to
 * ShowAds. Update polls for a finished sign-in and for prices. The _active flag gates that polling
 * and the balance label; Appear sets it once the queue admits the store, and OnClose clears it
 * after the closing animation.
 */
#include "store/CSGameStore.h"

#include "core/CSGameSettings.h"
#include "core/CSTimer.h"
#include "core/CSTimerManager.h"
#include "core/CSUtilities.h"
#include "lobby/CSMessageBox.h"
#include "lobby/ICSAuthButton.h"
#include "lobby/ModalTransition.h"
#include "online/CSAdMobManager.h"
#include "online/CSFirebaseAuth.h"
#include "online/CSGameLimitVideoAd.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Toggle.h"
#include "store/CSIAPManager.h"
#include "store/CSOutOfCoins.h"
#include "store/CSStoreCoinPack.h"

namespace slots {
namespace {

constexpr const char* kFreeCoinsTag = "FreeCoinsForAds";

// Looks the button up by tag on each call, so nothing is held between calls. With no tagged
// object, or one without the component, nothing opens.
void OfferRegister() {
  GameObject* go = GameObject::FindWithTag(ICSAuthButton::kTag);
  if (auto* button = go ? go->GetComponent<ICSAuthButton>() : nullptr) button->LunchRegisterPanel();
}

}  // namespace

bool CSGameStore::UserSignedIn() {
  return CSFirebaseAuth::SignedIn();
}

void CSGameStore::Awake() {
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
}

// Appear may have run before Start; the _active test keeps this from closing a store that is
// already open.
void CSGameStore::Start() {
  // Closed until Appear: nothing shows and nothing beneath is blocked.
  if (!_active) ModalTransition::ShowClosed(_canvas.get(), _background, board.get());
}

void CSGameStore::OnEnable() {
  _bought = CSIAPManager::handleSuccessPurchase.Add(
      this, [](CSGameStore& s, const Product& product, const CSIAPProduct* record) {
        // A product without a record counts as 0 coins, the same amount ProcessPurchase credits
        // for it.
        s.Bought(product.definition.id, record ? record->coins : 0.0f);
      });
  // A purchase that did not go through leaves no pack selected: the next tap buys.
  _failed = CSIAPManager::handleFaliedPurchase.Add(
      this, [](CSGameStore& s, const Product&, const CSIAPProduct*) { s.Deselect(); });
  if (!coinPanel) return;
  // Remembers which panel was hooked, so OnDisable unhooks that one even if coinPanel has been
  // changed since.
  _listening = coinPanel;
  _bankChanged = coinPanel->bankValueChanged.Add([this](CSBankCoinPanel& bank) {
    if (_active) coins(bank.bank());
  });
}

// The bank handler captures a bare this, so it has to be removed while the store still exists.
void CSGameStore::OnDisable() {
  CSIAPManager::handleSuccessPurchase.Remove(_bought);
  CSIAPManager::handleFaliedPurchase.Remove(_failed);
  if (_listening) _listening->bankValueChanged.Remove(_bankChanged);
  _listening = nullptr;
}

void CSGameStore::Update() {
  if (!_active) return;
  // Repeated each frame because the service may initialise after the store opens; until then there
  // are no prices to show.
  ShowPrices();
  // Back on top once the sign-in (and its reward) is done: the purchase goes on.
  if (!_resume.empty() && UserSignedIn() && ModalQueue::Current().top() == gameObject()) {
    // Emptied before Purchase is called, so the next frame cannot buy the pack again. The explicit
    // clear is needed because a moved-from string may still hold text.
    const std::string id = std::move(_resume);
    _resume.clear();
    // Selects the pack silently: a notification would reach OnPack, which would start a second
    // purchase now that the player is signed in.
    if (CSStoreCoinPack* pack = PackFor(id))
      if (Toggle* t = pack->toggle()) t->SetIsOnWithoutNotify(true);
    Debug::Log("signed in: buying " + id);
    if (CSIAPManager::instance) CSIAPManager::instance->Purchase(id);
  }
  if (freeLock) {
    // While the lock runs the pack takes no taps: the cover over it answers them.
    const CSStoreCoinPack* free = nullptr;
    for (const Ref<CSStoreCoinPack>& p : packs)
      if (p && p->productId() == CSIAPManager::FreePackId()) free = p.get();
    const Toggle* t = free ? free->toggle() : nullptr;
    // With no free pack, or no toggle on it, this is false and the cover is hidden.
    const bool locked = t && !t->interactable();
    if (freeLock->activeSelf() != locked) freeLock->SetActive(locked);
  }
}

void CSGameStore::Tell(const std::string& title, const std::string& body) {
  CSMessageBox::Tell(title, body);
}

void CSGameStore::OnFreeLocked() {
  const CSTimer* t = CSTimerManager::instance
                         ? CSTimerManager::instance->TimerForKey(CSGameLimitVideoAd::kKey)
                         : nullptr;
  // A missing timer, or one whose remaining time has gone negative, reads as 0 seconds.
  const float left = t ? static_cast<float>(std::max(0.0, t->DeltaNow().TotalSeconds())) : 0.0f;
  Tell("FREE COINS",
       "You have watched today's video. The next one is free in " +
           CSUtilities::TimeFormat(
               left, CSTimeProperty::Hour | CSTimeProperty::Minutes | CSTimeProperty::Seconds) +
           ".");
}

void CSGameStore::active(bool value) {
  if (_active == value) return;
  _active = value;
  if (_canvas) {
    _canvas->blocksRaycasts = value;
    _canvas->interactable = value;
  }
  // Second half of leaving the queue: OnClose calls Leave when the animation starts, and Close
  // follows here when it has ended.
  if (!value) ModalQueue::Current().Close(gameObject());
}

void CSGameStore::coins(float value) {
  _coins = value;
  if (!coinsLabel) return;
  std::string text = kCoinsText;
  // kCoinsText must keep its {0}: without it find returns npos and replace throws
  // std::out_of_range.
  text.replace(text.find("{0}"), 3, CSUtilities::FormatNumber(value));
  coinsLabel->text(text);
}

CSStoreCoinPack* CSGameStore::PackFor(const std::string& productId) const {
  for (const Ref<CSStoreCoinPack>& p : packs)
    if (p && p->productId() == productId) return p.get();
  return nullptr;
}

// Switches the toggles off without notifying, so no pack's handler runs because of it.
void CSGameStore::Deselect() {
  for (const Ref<CSStoreCoinPack>& p : packs)
    if (Toggle* t = p ? p->toggle() : nullptr) t->SetIsOnWithoutNotify(false);
}

void CSGameStore::Bought(const std::string& productId, float coins) {
  // The ledger has credited it already; this is what the player sees of it.
  CSStoreCoinPack* pack = PackFor(productId);
  Deselect();
  // The credit is already in bank(), so taking it off gives the old balance: a 1,000 coin pack
  // that brought the bank to 5,000 counts up from 4,000. The board stands in as the source when no
  // pack matches the product.
  if (coinPanel)
    coinPanel->CountUpFrom(coinPanel->bank() - coins, pack ? pack->gameObject() : board.get());
  const auto title =
      CSIAPManager::instance ? CSIAPManager::instance->TitleForProductId(productId) : std::nullopt;
  const std::string amount = CSStoreCoinPack::TotalText(coins);
  Tell("THANK YOU!", (title && !title->empty() ? *title + ": " : std::string()) + amount +
                         " coins were added to your balance.");
}

void CSGameStore::ShowPrices() {
  if (!CSIAPManager::instance) return;
  const std::string free = CSIAPManager::FreePackId();
  for (const Ref<CSStoreCoinPack>& pack : packs) {
    if (!pack || pack->productId() == free) continue;  // its lock writes its label
    // A pack the service does not know yet keeps the label it has.
    if (auto price = CSIAPManager::instance->PriceForProductId(pack->productId()))
      pack->SetPrice(*price);
  }
}

void CSGameStore::AppearOutOfCoins(CSBottomPanel* bottom) {
  Appear();
  // Has to follow Appear, which hides this notice first. If the queue did not admit the store,
  // _active is still false and no notice is shown.
  if (outOfCoins && _active) outOfCoins->Show(bottom, coinPanel ? coinPanel->bank() : 0.0f);
}

void CSGameStore::Appear() {
  if (outOfCoins) outOfCoins->Hide();
  Ref<CSGameStore> self(this);
  // When Admit returns false nothing is opened; the callback runs Appear again from the top,
  // testing its Ref first because that may be much later.
  if (!ModalQueue::Current().Admit(gameObject(), [self] {
        if (self) self->Appear();
      }))
    return;
  // Read afresh, since the bank's changes were ignored while the store was closed.
  coins(coinPanel ? coinPanel->bank() : 0.0f);
  active(true);
  ShowPrices();
  ModalTransition::Open(gameObject(), _background, board.get(), 0.75f, duration, _tweens);
}

// Only plays the animation. It leaves _active and the queue alone; OnClose deals with both.
void CSGameStore::Disappear(std::function<void()> callback) {
  ModalTransition::Close(gameObject(), _background, board.get(), duration, std::move(callback),
                         _tweens);
}

void CSGameStore::OnClose() {
  // A sign-in finished after leaving the store buys nothing.
  _resume.clear();
  ModalQueue::Current().Leave(gameObject());
  Ref<CSGameStore> self(this);
  // Until the animation ends the store stays active and keeps blocking taps on what lies beneath.
  Disappear([self] {
    if (self) self->active(false);
  });
}

void CSGameStore::OnPack(CSStoreCoinPack* pack) {
  if (!pack) return;
  Toggle* toggle = pack->toggle();
  // Only a toggle that is on counts as a tap; a call caused by switching one off ends here.
  if (!toggle || !toggle->isOn()) return;
  if (pack->productId() == CSIAPManager::FreePackId()) {
    // Every tap is answered, and leaves the pack ready for the next.
    toggle->SetIsOnWithoutNotify(false);
    const float coins = pack->product.coins;
    // The video ends later, so its callback gets its own copies of the panel and the amount and
    // does not touch the store.
    Ref<CSBankCoinPanel> bank = coinPanel;
    const bool shown =
        CSAdMobManager::instance &&
        CSAdMobManager::instance->ShowAds(
            [bank, coins] {
              auto* settings = CSGameSettings::instance;
              if (!settings) return;
              std::shared_ptr<CSTimer> timer;
              if (GameObject* lock = GameObject::FindWithTag(kFreeCoinsTag))
                if (auto* limiter = lock->GetComponent<CSGameLimitVideoAd>())
                  timer = limiter->CreateTimer();
              // The video's coins and the lock's timer: one save. Without a lock (or with
              // one running already) the video still pays once.
              CSCoinChange pay{CSCoinReason::Reward, {}, coins, nullptr};
              if (timer) {
                // One snapshot supplies both the payment's key and the timer that closes stores.
                // It is captured by value because pay is used after this block ends.
                const CSTimerData started = CSTimerManager::Record(*timer);
                pay.key = CSLedger::TimerKey(started);
                pay.closes = [settings, started] { settings->data.timers[started.key] = started; };
              } else {
                // A fresh id makes a key of its own, such as "video 7", so this payment is not
                // taken for an earlier one.
                pay.key = "video " + std::to_string(settings->ledger.NextId());
              }
              // Without a panel to animate, the ledger is credited directly, so the payment does
              // not depend on the screen.
              if (bank)
                bank->AddWithAnimation(pay, 1);
              else
                settings->ledger.Apply(pay);
            },
            [] {
              Tell("FREE COINS",
                   "The video was closed before its end, so no coins were paid. Watch it to "
                   "the end to get them: you can try again now.");
            });
    if (!shown) Tell("FREE COINS", "No video is ready yet. Try again in a minute.");
    return;
  }
  if (UserSignedIn()) {
    // The toggle stays on while the purchase runs; Bought or the failure handler switches it off.
    if (CSIAPManager::instance) CSIAPManager::instance->Purchase(pack->productId());
    return;
  }
  toggle->isOn(false);
  // Only one pack can wait: tapping another before signing in replaces it.
  _resume = pack->productId();
  OfferRegister();
}

}  // namespace slots
