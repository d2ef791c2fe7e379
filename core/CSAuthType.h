#pragma once
// The sign-in methods. The save file stores the number, and -1 there means
// nobody is signed in, so the values are fixed.
#include <cstdint>

namespace slots {

enum class CSAuthType : int32_t { Email = 0, Facebook = 1, PhoneNumber = 2 };

}  // namespace slots
