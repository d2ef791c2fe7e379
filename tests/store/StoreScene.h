#pragma once
// A screen with a coin bank and the coin store over the services they need:
// the save, timers, sound, advertisements and the purchase manager on the
// game's own purchase service with chosen settings.
#include <filesystem>
#include <memory>
#include <string>

#include "Coins.h"
#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "core/CSTimerManager.h"
#include "online/AuthService.h"
#include "online/CSAdMobManager.h"
#include "online/CSFirebaseAuth.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "scenes/StorePanel.h"
#include "store/CSGameStore.h"
#include "store/CSIAPManager.h"
#include "store/LocalStore.h"

namespace slots {

inline std::string DataFile(const char* name) {
  return (std::filesystem::path(Application::persistentDataPath()) / name).string();
}

// Every file the store, the sign-in and the save keep, gone: a new device.
inline void ForgetEverything() {
  AuthService::SetDefaultInstance(nullptr);
  CSSaveFile(SavePath()).Delete();
  for (const char* f :
       {LocalPurchaseService::kFileName, CSLedger::kOldPurchasesFile, LocalAdSettings::kFileName,
        LocalStoreSettings::kFileName, "account_session.json", "accounts.db", "outbox.txt"})
    std::filesystem::remove(DataFile(f));
}

struct StoreScene {
  std::unique_ptr<HeadlessGame> game;
  CSGameSettings* settings = nullptr;
  CSIAPManager* iap = nullptr;
  CSBankCoinPanel* bank = nullptr;
  CSGameStore* store = nullptr;
  LocalPurchaseService* service = nullptr;
  CSFirebaseAuth* auth = nullptr;

  // A start of the game on the save that is on disk. `catalog` empty: the game's own packs.
  void Launch(LocalStoreSettings store = {}, CSIAPCatalog catalog = {}, bool withBank = true,
              float coins = -1) {
    Close();
    game = std::make_unique<HeadlessGame>();
    if (catalog.packs.empty()) catalog = CSIAPCatalog::Shipped();
    game->world().Build([&] {
      GameObject* services = GameObject::Create("Services");
      settings = services->AddComponent<CSGameSettings>();
      services->AddComponent<CSTimerManager>();
      auto* sound = services->AddComponent<CSSoundManager>();
      sound->sounds.push_back({"slot_coins", false, 1.0f, {}});
      sound->sounds.push_back({"move", false, 1.0f, {}});
      services->AddComponent<CSAdMobManager>();
      auth = services->AddComponent<CSFirebaseAuth>();
      iap = services->AddComponent<CSIAPManager>();
      iap->products = catalog.products();
      auto local = std::make_unique<LocalPurchaseService>(store, catalog);
      service = local.get();
      iap->service = std::move(local);
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->transform().size({1920, 1080});
      if (withBank) {
        GameObject* coinsGo = GameObject::Create("Coins", canvas);
        bank = coinsGo->AddComponent<CSBankCoinPanel>();
        bank->text = Ref<Label>(GameObject::Create("Text", coinsGo)->AddComponent<Label>());
      }
      this->store = BuildStorePanel(canvas, bank);
    });
    if (coins >= 0 && bank) Balance(coins);
  }
  // A player registers by e-mail on this device's own account service.
  void SignIn() {
    auth->Loaded();
    auth->CreateUserWithEmailAndPasswordAsync("player@example.com", "secret-1");
    ASSERT_TRUE(auth->auth && auth->auth->Drain());
    game->Step();
    ASSERT_TRUE(CSFirebaseAuth::SignedIn());
  }
  void Close() {
    game.reset();
    auth = nullptr;
    settings = nullptr;
    iap = nullptr;
    bank = nullptr;
    store = nullptr;
    service = nullptr;
  }
  // Until the purchase service has started (a second by default).
  void Started(double seconds = 1.05) { game->RunFor(seconds); }

  GameObject* Sheet() const { return game->Find("PurchaseSheet"); }
  float Saved() const { return slots::Saved().coins; }
};

}  // namespace slots
