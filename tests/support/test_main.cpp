// Every test program starts here: a private data folder, so no test touches a
// player's save, the headless backend, and a captured, quiet log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  char tmpl[] = "/tmp/slots-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return 2;
  setenv("SLOTS_DATA_DIR", dir, 1);
  slots::HeadlessBackend::Install();
  slots::Debug::Echo(std::getenv("SLOTS_TEST_ECHO") != nullptr);
  slots::Debug::Capture(true);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
