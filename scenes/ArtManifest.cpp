/*
 * Answers questions about a sprite from a JSON file that is parsed on first use and kept until the
 * process ends. Both lookups go through Entry, and a missing file, an unknown sprite or a value of
 * the wrong type gives an empty answer.
 */
#include "scenes/ArtManifest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

const nlohmann::json& Manifest() {
  static const nlohmann::json manifest = [] {
    const auto path = std::filesystem::path(Application::assetsPath()) / "art" / "manifest.json";
    std::ifstream in(path);
    try {
      // A file that cannot be opened falls through to the empty object without a log line; only a
      // parse failure is logged.
      if (in) return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("art manifest unreadable: ") + e.what());
    }
    return nlohmann::json::object();
  }();
  return manifest;
}

const nlohmann::json* Entry(std::string_view sprite) {
  const auto& m = Manifest();
  if (!m.is_object()) return nullptr;
  const auto it = m.find(std::string(sprite));
  // The pointer stays valid because the manifest is static and never modified.
  return it == m.end() || !it->is_object() ? nullptr : &*it;
}

}  // namespace

std::string ArtManifest::Label(std::string_view sprite) {
  const auto* e = Entry(sprite);
  if (!e) return {};
  const auto it = e->find("label");
  return it != e->end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<Color> ArtManifest::LineColor(std::string_view sprite) {
  const auto* e = Entry(sprite);
  if (!e) return std::nullopt;
  const auto it = e->find("color");
  if (it == e->end() || !it->is_string()) return std::nullopt;
  unsigned r = 0, g = 0, b = 0;
  const std::string text = it->get<std::string>();
  // The length check refuses trailing characters, which sscanf would ignore. "#601D00" gives 96,
  // 29 and 0.
  if (text.size() != 7 || std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3)
    return std::nullopt;
  return Color::Rgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

}  // namespace slots
