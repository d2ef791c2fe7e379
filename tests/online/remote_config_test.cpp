/*
 * Tests remote configuration in layers: how text reads as an integer, the service against scripted
 * local servers, its settings, and the component inside the frame loop. A fetch downloads in the
 * background; its completion waits until Poll, or a frame, runs it on the main thread, and the
 * fetched values can be read after Activate. Defaults answer until then, and afterwards for keys
 * the server did not supply. The device clock, the captured log, the environment and the
 * completion event are shared by the whole process, so tests set, clear or restore what they
 * depend on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessGame.h"
#include "LocalHttpServer.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "online/HttpGet.h"
#include "online/RemoteConfigService.h"
#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"

namespace slots {
namespace {

using namespace std::chrono_literals;

// Holds text and whole numbers, so that a default of either kind is read. Keys that a server sends
// beyond these, such as config_ratio, have no default to fall back on.
const std::map<std::string, ConfigDefault> kDefaults = {
    {"config_auth_type", std::string("email")},
    {"config_auth_reward", 2000},
    {"config_double_effect", 1},
};

// One second is well inside the ten that a silent local server lives, so the transfer's own limit
// is what ends it. The throttling tests count from the 60 seconds.
RemoteConfigSettings Settings(std::string url) {
  RemoteConfigSettings s;
  s.url = std::move(url);
  s.timeoutSeconds = 1;
  s.minimumFetchIntervalSeconds = 60;
  return s;
}

class RemoteConfigFetch : public testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    // The clock stands still unless a test advances it, so fetch times can be compared for
    // equality and the interval crossed by single seconds.
    DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
  }
  void TearDown() override { DeviceClock::UseSystemClock(); }

  // Starts a fetch and waits (bounded) for its download, then runs the frame
  // that hands it to the main thread. Checks the hand-over happens there.
  FetchTask FetchAndDeliver(RemoteConfigService& service, TimeSpan cache = {}) {
    int calls = 0;
    std::thread::id thread;
    FetchTask task = service.Fetch(cache, [&](const FetchTask&) {
      ++calls;
      thread = std::this_thread::get_id();
    });
    EXPECT_TRUE(service.WaitForDownloads(5s));
    // The download is over by now, so a completion run straight from the download would already
    // have been counted.
    EXPECT_EQ(calls, 0) << "the completion must wait for the main thread";
    EXPECT_FALSE(task.isDone());
    service.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
    return task;
  }
};

// The whole text has to be one integer within 64 bits. "12abc" is not read as 12 nor "1.5" as 1,
// and 9223372036854775808, one above the maximum, gives 0 rather than being clamped.
TEST(ConfigValue, IntegerReadingOfText) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"2000", 2000},
      {"-5", -5},
      {"+7", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", 0},  // out of range
      {"1.5", 0},
      {"12abc", 0},
      {" 12", 0},
      {"", 0},
      {"+", 0},
      {"email", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConfigValue(c.text, ConfigValue::Source::Remote).longValue(), c.value) << c.text;
}

TEST(RemoteConfigDefaults, ReadsBeforeAnyFetch) {
  RemoteConfigService service(Settings(""));
  // With no defaults set the source is Static, and the number reads as 0. An unknown key still
  // reads as empty text after SetDefaults.
  EXPECT_EQ(service.GetValue("config_auth_reward").source(), ConfigValue::Source::Static);
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 0);
  service.SetDefaults(kDefaults);
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
  EXPECT_EQ(service.GetValue("config_auth_reward").stringValue(), "2000");
  EXPECT_EQ(service.GetValue("config_auth_type").stringValue(), "email");
  EXPECT_EQ(service.GetValue("config_auth_type").source(), ConfigValue::Source::Default);
  EXPECT_EQ(service.GetValue("unknown").stringValue(), "");
}

TEST_F(RemoteConfigFetch, GoodValuesActivateOverTheDefaults) {
  // Numbers and text are taken, a fraction as its text "1.5". The boolean, the list and the null
  // are dropped one by one with a log line, and the rest of the answer is kept.
  LocalHttpServer server({200,
                          R"({"config_auth_reward": 5000, "config_auth_type": "facebook",
                              "config_ratio": 1.5, "flag": true, "list": [1], "none": null})"});
  RemoteConfigService service(Settings(server.url()));
  service.SetDefaults(kDefaults);
  const FetchTask task = FetchAndDeliver(service);
  EXPECT_TRUE(task.isCompleted());
  EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(service.info().fetchTime, DeviceClock::Now());
  // Fetched values wait for activation.
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
  // True means that fetched values were taken over; after a failed fetch it returns false.
  EXPECT_TRUE(service.Activate());
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 5000);
  EXPECT_EQ(service.GetValue("config_auth_reward").source(), ConfigValue::Source::Remote);
  EXPECT_EQ(service.GetValue("config_auth_type").stringValue(), "facebook");
  EXPECT_EQ(service.GetValue("config_ratio").stringValue(), "1.5");
  EXPECT_EQ(service.GetValue("config_double_effect").longValue(), 1);  // not supplied
  for (const char* key : {"flag", "list", "none"}) {
    EXPECT_EQ(service.GetValue(key).source(), ConfigValue::Source::Static) << key;
    EXPECT_TRUE(Debug::Contains(std::string("remote configuration: value of \"") + key +
                                "\" is not text or a number; ignored"));
  }
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfigFetch, FailuresKeepTheActiveValues) {
  LocalHttpServer notJson({200, "<html>hello</html>"});
  LocalHttpServer array({200, "[1, 2]"});
  // The body would be accepted with status 200, so the status alone has to stop its value of 1
  // from being taken.
  LocalHttpServer error({500, R"({"config_auth_reward": 1})"});
  LocalHttpServer tooLarge({200, R"({"config_auth_text": ")" + std::string(5000, 'x') + "\"}"});
  LocalHttpServer redirectToFile({302, "", "Location: file:///etc/passwd\r\n"});
  const struct {
    std::string url;
    const char* log;
  } cases[] = {
      {notJson.url(), "remote configuration: the answer is not a JSON object of key to value"},
      {array.url(), "remote configuration: the answer is not a JSON object of key to value"},
      {error.url(), "remote configuration: HTTP status 500"},
      {tooLarge.url(), "remote configuration: the answer is larger than 1000 bytes"},
      {redirectToFile.url(), nullptr},
      {ClosedPortUrl(), nullptr},
      {"file:///etc/passwd", "remote configuration: only http and https addresses are fetched"},
      {"", "remote configuration: no address is set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Debug::ClearCaptured();
    RemoteConfigSettings settings = Settings(c.url);
    settings.maxBodyBytes = 1000;
    // A new service for each address, so no minimum interval or value carries over from the case
    // before. The log is cleared for the same reason, as exactly one line is expected at the end.
    RemoteConfigService service(settings);
    service.SetDefaults(kDefaults);
    const FetchTask task = FetchAndDeliver(service);
    EXPECT_TRUE(task.isFaulted());
    EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service.info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_FALSE(service.Activate());
    EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
    if (c.log) {
      EXPECT_TRUE(Debug::Contains(c.log));
    }
    // Every failure says why, in one line of its own.
    EXPECT_EQ(Debug::Captured().size(), 1u);
  }
}

TEST_F(RemoteConfigFetch, RedirectsAreFollowedOnlyAFewTimes) {
  // A server that sends every request back to itself.
  LocalHttpServer self({302, "", "Location: /again\r\n"});
  // The relative Location leads back to the same server. Its replies close the connection, so each
  // hop is a new connection and is counted.
  RemoteConfigService service(Settings(self.url()));
  const FetchTask task = FetchAndDeliver(service);
  EXPECT_TRUE(task.isFaulted());
  EXPECT_EQ(self.requests(), 4);  // the first request and three redirects
}

TEST_F(RemoteConfigFetch, AServerThatNeverAnswersTimesOut) {
  LocalHttpServer server({200, "{}", "", /*silent=*/true});
  RemoteConfigService service(Settings(server.url()));
  service.SetDefaults(kDefaults);
  const FetchTask task = FetchAndDeliver(service);
  EXPECT_TRUE(task.isFaulted());
  EXPECT_EQ(service.info().lastFetchFailureReason, FetchFailureReason::Error);
  // The transfer's own limit ended it, not the server giving up.
  EXPECT_TRUE(Debug::Contains("remote configuration: Timeout was reached"));
  // The request did arrive, so what ran out was the wait for an answer, not for a connection; and
  // it is not sent again.
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(service.GetValue("config_auth_reward").longValue(), 2000);
}

TEST_F(RemoteConfigFetch, ARefetchWithinTheMinimumIntervalIsThrottled) {
  LocalHttpServer server({200, R"({"config_auth_reward": 3000})"});
  RemoteConfigService service(Settings(server.url()));
  ASSERT_TRUE(FetchAndDeliver(service).isCompleted());
  // Taken before the clock moves: the interval runs from here, 10:00:00, to 10:01:00, and the
  // refusal at 10:00:59 reports that end.
  const DateTime success = DeviceClock::Now();

  DeviceClock::Advance(TimeSpan::FromSeconds(59));
  EXPECT_TRUE(FetchAndDeliver(service).isFaulted());
  EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(service.info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(service.info().throttledEndTime, success + TimeSpan::FromSeconds(60));
  EXPECT_EQ(server.requests(), 1);

  // Cached values young enough are served without asking.
  EXPECT_TRUE(FetchAndDeliver(service, TimeSpan::FromHours(1)).isCompleted());
  EXPECT_EQ(server.requests(), 1);

  // At 60 seconds the interval is over. The refused fetch and the one answered from the cache have
  // not pushed its end back.
  DeviceClock::Advance(TimeSpan::FromSeconds(1));
  EXPECT_TRUE(FetchAndDeliver(service).isCompleted());
  EXPECT_EQ(server.requests(), 2);
}

TEST_F(RemoteConfigFetch, AnOlderFetchEndingFirstSeesTheLatestStillPending) {
  LocalHttpServer fast({200, R"({"config_auth_reward": 1})"});
  RemoteConfigService service(Settings(""));
  std::vector<int> order;
  service.Fetch({}, [&](const FetchTask&) { order.push_back(1); });  // fails at once
  service.settings().url = fast.url();
  service.Fetch({}, [&](const FetchTask&) {
    order.push_back(2);
    EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Success);
  });
  ASSERT_TRUE(service.WaitForDownloads(5s));
  // The status belongs to the latest fetch and stays Pending until its hand-over, though both
  // downloads have ended. One Poll then hands over both, in the order they were started.
  EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Pending);
  service.Poll();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RemoteConfigFetch, StoppingTheServiceEndsARunningDownloadWithoutItsCompletion) {
  LocalHttpServer server({200, "{}", "", /*silent=*/true});
  RemoteConfigSettings settings = Settings(server.url());
  // Thirty seconds outlast the server's ten, so this limit cannot be what ends the transfer.
  settings.timeoutSeconds = 30;
  int calls = 0;
  auto service = std::make_unique<RemoteConfigService>(settings);
  const FetchTask task = service->Fetch({}, [&](const FetchTask&) { ++calls; });
  // Waits until the download is really under way; without it the reset might come before the
  // request was sent.
  ASSERT_TRUE(server.WaitForRequests(1));
  service.reset();
  EXPECT_EQ(calls, 0);
  // The task can outlive its service and then stays unfinished, since nothing is left to run its
  // completion.
  EXPECT_FALSE(task.isDone());
}

// What the service's stop relies on: a transfer stuck on a silent server ends
// as cancelled when its flag turns, long before its own limit.
TEST(HttpGet, ACancelledTransferEndsAsCancelled) {
  LocalHttpServer server({200, "{}", "", /*silent=*/true});
  std::atomic<bool> cancel{false};
  HttpResponse response;
  // The flag is atomic because both threads use it. The response is a plain object, so it may be
  // read here only after the join.
  std::thread transfer([&] { response = HttpGet(server.url(), {3600, 1000, 0}, &cancel); });
  ASSERT_TRUE(server.WaitForRequests(1));
  cancel = true;
  transfer.join();
  EXPECT_FALSE(response.ok);
  // Had the flag been missed, the server's own end would close the connection instead.
  EXPECT_EQ(response.error, "cancelled");
}

TEST(RemoteConfigSettings, FromTheDataFolderAndTheEnvironment) {
  const auto file = std::filesystem::path(Application::persistentDataPath()) / "remote_config.json";
  // The temporary stream closes with the statement, so Load finds the complete text. An earlier
  // text is replaced, not appended to.
  const auto write = [&](const std::string& text) { std::ofstream(file) << text; };
  // The variable takes precedence over the file, so one set outside the tests would hide what the
  // file gives.
  unsetenv("SLOTS_REMOTE_CONFIG_URL");

  EXPECT_EQ(RemoteConfigSettings::Load().url, "");  // no file: no address

  write(R"({"url": "https://config.example/slots.json", "timeout_seconds": 4,
            "minimum_fetch_interval_seconds": 3600})");
  RemoteConfigSettings s = RemoteConfigSettings::Load();
  EXPECT_EQ(s.url, "https://config.example/slots.json");
  EXPECT_EQ(s.timeoutSeconds, 4);
  EXPECT_EQ(s.minimumFetchIntervalSeconds, 3600);

  setenv("SLOTS_REMOTE_CONFIG_URL", "http://127.0.0.1:1/other.json", 1);
  EXPECT_EQ(RemoteConfigSettings::Load().url, "http://127.0.0.1:1/other.json");
  unsetenv("SLOTS_REMOTE_CONFIG_URL");

  Debug::ClearCaptured();
  // One bad value costs that field alone: the address is kept and the timeout falls back to 10,
  // with a line in the log.
  write(R"({"url": "https://config.example/a.json", "timeout_seconds": -1})");
  s = RemoteConfigSettings::Load();
  EXPECT_EQ(s.url, "https://config.example/a.json");
  EXPECT_EQ(s.timeoutSeconds, 10);
  EXPECT_TRUE(
      Debug::Contains("remote configuration: ignored \"timeout_seconds\" in remote_config.json"));

  // Text that is not a JSON object discards the whole file, so no address is left.
  write("url = https://x");
  EXPECT_EQ(RemoteConfigSettings::Load().url, "");
  EXPECT_TRUE(
      Debug::Contains("remote configuration: remote_config.json is not a JSON object; ignored"));
  // Left behind, the file would be found by later calls of Load.
  std::filesystem::remove(file);
}

// The component as the game uses it: defaults from start-up, the fetch ended
// by the frame loop.
class RemoteConfigComponent : public testing::Test {
 protected:
  void SetUp() override {
    config = GameObject::Create("RemoteConfig")->AddComponent<CSFirebaseRemoteConfig>();
    // Replaces whatever settings the service started with, so a test makes no request until it
    // gives an address of its own.
    config->service().settings() = Settings("");
    std::map<std::string, ConfigDefault> defaults;
    for (const auto& [key, value] : CSFirebaseRemoteConfig::Defaults()) defaults[key] = value;
    config->Loaded(defaults);
    // Notes the reward as a listener sees it, to show whether the fetched values are active by
    // then. The handle is kept for TearDown because the event is static and would otherwise go on
    // calling into a destroyed fixture.
    handle = CSFirebaseRemoteConfig::FetchConfigCompleted.Add([this](const FetchTask& task) {
      seen.push_back(task);
      rewardInside.push_back(config->GetValue("config_auth_reward").longValue());
    });
  }
  void TearDown() override { CSFirebaseRemoteConfig::FetchConfigCompleted.Remove(handle); }

  // Waits (bounded) for the download, then steps frames until the fetch's
  // continuation has run on the main thread.
  FetchTask Fetch(TimeSpan cache = {}) {
    const FetchTask task = config->FetchDataAsync(cache);
    EXPECT_TRUE(config->service().WaitForDownloads(5s));
    EXPECT_FALSE(task.isDone()) << "ends in a frame, not inside the call";
    EXPECT_TRUE(game.RunUntil([&] { return task.isDone(); }, 1.0));
    return task;
  }

  // The log lines, in order, from the first that begins with `from`.
  std::vector<std::string> LogFrom(const std::string& from) const {
    std::vector<std::string> out;
    // After the first match `out` is no longer empty, so the following lines are taken whatever
    // they begin with. From "A", "Fetch canceled.", "B" it keeps the last two.
    for (const auto& line : Debug::Captured())
      if (!out.empty() || line.text.starts_with(from)) out.push_back(line.text);
    return out;
  }

  HeadlessGame game;
  CSFirebaseRemoteConfig* config = nullptr;
  EventHandle handle;
  std::vector<FetchTask> seen;
  std::vector<int64_t> rewardInside;
};

TEST_F(RemoteConfigComponent, FirstLaunchWithoutNetworkReadsEveryDefault) {
  // The task returned here is that of the continuation, which completes even if the fetch failed.
  // The fetch's own task goes to the listeners and is the one that is faulted.
  EXPECT_TRUE(Fetch().isCompleted());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].isFaulted());
  EXPECT_EQ(LogFrom("Fetch"),
            (std::vector<std::string>{"Fetch canceled.", "Fetch failed for unknown reason"}));
  EXPECT_EQ(config->GetAuthType(), CSAuthType::Email);
  EXPECT_EQ(
      static_cast<float>(static_cast<int32_t>(config->GetValue("config_auth_reward").longValue())),
      2000.0f);
  EXPECT_EQ(config->GetValue("config_double_effect").longValue(), 1);
  EXPECT_EQ(config->GetValue("config_welcome_bonus").longValue(), 0);
  EXPECT_EQ(config->GetValue("config_auth_text").stringValue(),
            "Register your email and get <sprite name=font_sprites_2>  2000 coins");
  EXPECT_EQ(config->GetCountryCodes(), CSCountryCodes::Default());
  EXPECT_EQ(config->GetValue("config_country_codes").stringValue(),
            R"({"countries":[{"country_name":"United Kingdom","country_code":"GB",)"
            R"("phone_prefix":"+44","trunks":["0"]}]})");
}

TEST_F(RemoteConfigComponent, ListenersSeeTheOldValuesThenTheFetchedOnesAreActive) {
  LocalHttpServer server(
      {200, R"({"config_auth_reward": 5000, "config_auth_type": "phone_number"})"});
  config->service().settings().url = server.url();
  EXPECT_TRUE(Fetch().isCompleted());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].isCompleted());
  // Listeners run before activation: inside them the reward is still the default 2000, and 5000
  // can be read once the task is done.
  EXPECT_EQ(rewardInside, std::vector<int64_t>{2000});
  EXPECT_EQ(config->GetValue("config_auth_reward").longValue(), 5000);
  EXPECT_EQ(config->GetAuthType(), CSAuthType::PhoneNumber);
  EXPECT_EQ(config->GetValue("config_double_effect").longValue(), 1);
  const std::string when = config->service().info().fetchTime.ToString();
  EXPECT_EQ(LogFrom("Fetch"), (std::vector<std::string>{
                                  "Fetch completed successfully!",
                                  "Remote data loaded and ready (last fetch time " + when + ")."}));
}

TEST_F(RemoteConfigComponent, ARefetchTooSoonIsThrottledAndKeepsTheValues) {
  LocalHttpServer server({200, R"({"config_welcome_bonus": 700})"});
  config->service().settings().url = server.url();
  Fetch();
  // Kept from the successful fetch, because the throttle's end is this time plus 60 seconds, not
  // the time of the refusal plus 60.
  const DateTime success = config->service().info().fetchTime;
  Debug::ClearCaptured();
  game.RunFor(10);
  EXPECT_TRUE(Fetch().isCompleted());
  EXPECT_EQ(LogFrom("Fetch"),
            (std::vector<std::string>{
                "Fetch canceled.",
                "Fetch throttled until " + (success + TimeSpan::FromSeconds(60)).ToString()}));
  EXPECT_EQ(config->GetValue("config_welcome_bonus").longValue(), 700);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(RemoteConfigComponent, TwoFetchesInFlightEndInTurn) {
  LocalHttpServer server({200, R"({"config_welcome_bonus": 700})"});
  const FetchTask first = config->FetchDataAsync({});  // no address: fails at once
  config->service().settings().url = server.url();
  const FetchTask second = config->FetchDataAsync({});
  ASSERT_TRUE(config->service().WaitForDownloads(5s));
  EXPECT_TRUE(game.RunUntil([&] { return second.isDone(); }, 1.0));
  EXPECT_TRUE(first.isDone());
  // The first fetch's continuation reads the status of the latest one, which has not been handed
  // over yet, hence the pending line and no reason for the failure.
  EXPECT_EQ(LogFrom("Fetch"),
            (std::vector<std::string>{"Fetch canceled.", "Latest Fetch call still pending.",
                                      "Fetch completed successfully!",
                                      "Remote data loaded and ready (last fetch time " +
                                          config->service().info().fetchTime.ToString() + ")."}));
  EXPECT_EQ(config->GetValue("config_welcome_bonus").longValue(), 700);
}

TEST_F(RemoteConfigComponent, AuthTypeIsMatchedExactly) {
  const struct {
    const char* text;
    CSAuthType type;
  } cases[] = {
      {"email", CSAuthType::Email},
      {"facebook", CSAuthType::Facebook},
      {"phone_number", CSAuthType::PhoneNumber},
      {"Facebook", CSAuthType::Email},
      {"PHONE_NUMBER", CSAuthType::Email},
      {"facebook ", CSAuthType::Email},
      {"", CSAuthType::Email},
      {"sms", CSAuthType::Email},
  };
  for (const auto& c : cases) {
    // Loaded registers the text as a default, so no fetch is needed. The comparison minds case and
    // spaces, and text that does not match falls back to Email.
    config->Loaded({{"config_auth_type", std::string(c.text)}});
    EXPECT_EQ(config->GetAuthType(), c.type) << c.text;
  }
}

TEST_F(RemoteConfigComponent, CountryListOrTheBuiltInOneWithAReason) {
  const std::string two =
      R"({"countries":[{"country_name":"Germany","country_code":"DE","phone_prefix":"+49",)"
      R"("trunks":["0"]},{"country_name":"Italy","country_code":"IT","phone_prefix":"+39",)"
      R"("trunks":[]}]})";
  config->Loaded({{"config_country_codes", two}});
  const CSCountryCodes read = config->GetCountryCodes();
  ASSERT_EQ(read.countries.size(), 2u);
  EXPECT_EQ(read.countries[0], (CSCountryCode{"Germany", "DE", "+49", {"0"}}));
  EXPECT_EQ(read.countries[1], (CSCountryCode{"Italy", "IT", "+39", {}}));

  const struct {
    const char* text;
    const char* why;
  } bad[] = {
      {"", "not valid JSON"},
      {"{\"countries\":[", "not valid JSON"},
      {"[1]", "not a JSON object"},
      {"{}", "no \"countries\" array"},
      {"{\"countries\":{}}", "no \"countries\" array"},
      {"{\"countries\":[]}", "the \"countries\" array is empty"},
      {"{\"countries\":[7]}", "country 0 is not an object"},
      {R"({"countries":[{"country_name":"X","country_code":"XX","phone_prefix":"+1"}]})",
       "country 0 has no \"trunks\" array"},
      {R"({"countries":[{"country_name":"X","country_code":"XX","phone_prefix":1,"trunks":[]}]})",
       "country 0 has no text \"phone_prefix\""},
      {R"({"countries":[{"country_name":"X","country_code":"XX","phone_prefix":"+1","trunks":[0]}]})",
       "country 0 has a trunk that is not text"},
  };
  // Countries are numbered from 0 here, unlike the rows of the world file. An error in a country
  // gives the built-in list, not an empty one, and the log is cleared first so that the reason
  // comes from this case.
  for (const auto& c : bad) {
    Debug::ClearCaptured();
    config->Loaded({{"config_country_codes", std::string(c.text)}});
    EXPECT_EQ(config->GetCountryCodes(), CSCountryCodes::Default()) << c.text;
    EXPECT_TRUE(Debug::Contains(std::string("config_country_codes: ") + c.why +
                                "; using the built-in list"))
        << c.text;
  }
}

TEST(RemoteConfigComponentAlone, WithoutRegisteredDefaultsKnownKeysReadTheBuiltInOnes) {
  HeadlessGame game;
  // Loaded is not called. The bare service reads 0 for such a key, but the component falls back to
  // its own built-in defaults; an unknown key still gives empty text and 0.
  auto* config = GameObject::Create("RemoteConfig")->AddComponent<CSFirebaseRemoteConfig>();
  EXPECT_EQ(config->GetValue("config_auth_reward").longValue(), 2000);
  EXPECT_EQ(config->GetAuthType(), CSAuthType::Email);
  EXPECT_EQ(config->GetCountryCodes(), CSCountryCodes::Default());
  EXPECT_EQ(config->GetValue("config_not_a_key").stringValue(), "");
  EXPECT_EQ(config->GetValue("config_not_a_key").longValue(), 0);
}

}  // namespace
}  // namespace slots
