#pragma once
// The services' settings files in the data folder.
#include <string>
#include <string_view>

namespace slots {

// The text of the file `name` in the data folder; empty when there is none.
std::string ReadDataFile(std::string_view name);

}  // namespace slots
