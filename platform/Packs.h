#pragma once
// Parts of the assets that come down only when first needed: in the page, each machine's
// art, so that the download before the lobby stays small. Elsewhere every part is on disk
// and these answer at once.
#include <string>

namespace slots {

class Packs {
 public:
  // Starts bringing `name` down, if it is a part that comes later; returns at once.
  static void Request(const std::string& name);
  // Returns once `name` is there (the page meanwhile keeps its last frame and answers
  // the browser), or false when it could not come down; asking again tries again. A
  // name that is no such part is there.
  static bool Await(const std::string& name);
};

}  // namespace slots
