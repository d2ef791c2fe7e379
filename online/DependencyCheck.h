#pragma once
// Our stand-in for the hosted services' device check: it answers in the
// background (at the next frame) with a status. Normally "available"; the
// setting $SLOTS_DEPENDENCY_CHECK names a failure to report instead, so the
// game's path without online services can be played:
//   available (or unset)  the check succeeds
//   missing, disabled, invalid, permission, updating, update_required, other
//                         the check fails with that status; any other text is
//                         reported as "other"
#include <string>

namespace slots {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

const char* ToString(DependencyStatus status);

// The status the check reports on this device, from the setting above.
DependencyStatus ConfiguredDependencyStatus();

}  // namespace slots
