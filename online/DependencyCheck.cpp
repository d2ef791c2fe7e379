/*
 * Takes the device check's result from an environment variable and gives statuses their names for
 * the log. An unset or empty variable counts as available, so start-up goes ahead unless a failure
 * is asked for by name.
 */
#include "online/DependencyCheck.h"

#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

namespace slots {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the listed ones, so the caller still gets printable text and
  // not null.
  return "UnavailableOther";
}

DependencyStatus ConfiguredDependencyStatus() {
  const char* env = std::getenv("SLOTS_DEPENDENCY_CHECK");
  // Tested before the string_view is made, because building one from a null pointer is undefined.
  if (!env || !*env) return DependencyStatus::Available;
  const std::string_view v(env);
  if (v == "available") return DependencyStatus::Available;
  if (v == "missing") return DependencyStatus::UnavailableMissing;
  if (v == "disabled") return DependencyStatus::UnavailableDisabled;
  if (v == "invalid") return DependencyStatus::UnavailableInvalid;
  if (v == "permission") return DependencyStatus::UnavailablePermission;
  if (v == "updating") return DependencyStatus::UnavailableUpdating;
  if (v == "update_required") return DependencyStatus::UnavailableUpdaterequired;
  // The comparisons are exact, so "Missing" with a capital ends here: it is logged and reported as
  // other, which stops the start-up. "other" itself gives the same status without the warning.
  if (v != "other")
    Debug::LogWarning("SLOTS_DEPENDENCY_CHECK: unknown status, reporting it as other");
  return DependencyStatus::UnavailableOther;
}

}  // namespace slots
