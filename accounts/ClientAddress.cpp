/*
 * Brings textual addresses to one 16-byte form, so that a single prefix comparison serves IPv4 and
 * IPv6 alike. TrustedProxies keeps its networks in that form, and ClientAddress asks it about the
 * peer first, then about each forwarded hop it reads. The server passes the result to LimitKey,
 * which makes the key for counting. Names are not resolved: text that inet_pton refuses is no
 * address.
 */
#include "accounts/ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace accounts {
namespace {

constexpr std::array<unsigned char, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

// The address as 16 bytes (IPv4 as ::ffff:a.b.c.d); false when it is none.
bool Parse(std::string text, std::array<unsigned char, 16>& out, bool& v4) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // "[::1]" loses its brackets; "[::1]:443" does not end in one, so it stays whole and fails to
  // parse.
  if (text.size() > 2 && text.front() == '[' && text.back() == ']')
    text = text.substr(1, text.size() - 2);
  in_addr a4{};
  if (inet_pton(AF_INET, text.c_str(), &a4) == 1) {
    std::copy(kMappedPrefix.begin(), kMappedPrefix.end(), out.begin());
    std::memcpy(out.data() + 12, &a4, 4);
    v4 = true;
    return true;
  }
  in6_addr a6{};
  if (inet_pton(AF_INET6, text.c_str(), &a6) != 1) return false;
  std::memcpy(out.data(), &a6, 16);
  v4 = std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), out.begin());
  return true;
}

bool PrefixEqual(const std::array<unsigned char, 16>& a, const std::array<unsigned char, 16>& b,
                 int bits) {
  int i = 0;
  for (; bits >= 8; bits -= 8, ++i)
    if (a[i] != b[i]) return false;
  // With 128 bits all sixteen bytes have been compared and i is 16, so going on would read past
  // the arrays.
  if (bits == 0) return true;
  const unsigned char mask = static_cast<unsigned char>(0xff << (8 - bits));
  return (a[i] & mask) == (b[i] & mask);
}

std::string Format(const std::array<unsigned char, 16>& bytes, bool v4) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (v4) {
    inet_ntop(AF_INET, bytes.data() + 12, buf, sizeof buf);
  } else {
    inet_ntop(AF_INET6, bytes.data(), buf, sizeof buf);
  }
  return buf;
}

}  // namespace

bool TrustedProxies::Add(const std::string& entry, std::string& error) {
  const auto slash = entry.find('/');
  Net net;
  bool v4 = false;
  if (!Parse(entry.substr(0, slash), net.bytes, v4)) {
    error = "not an address or network: " + entry;
    return false;
  }
  const int width = v4 ? 32 : 128;
  int bits = width;
  if (slash != std::string::npos) {
    const std::string n = entry.substr(slash + 1);
    char* end = nullptr;
    const long b = std::strtol(n.c_str(), &end, 10);
    // An empty length must be refused here: strtol would read it as 0, and a /0 matches every
    // address of its family.
    if (n.empty() || *end || b < 0 || b > width) {
      error = "not an address or network: " + entry;
      return false;
    }
    bits = static_cast<int>(b);
  }
  net.bits = v4 ? 96 + bits : bits;
  _nets.push_back(net);
  return true;
}

bool TrustedProxies::Contains(const std::string& address) const {
  std::array<unsigned char, 16> bytes{};
  bool v4 = false;
  if (!Parse(address, bytes, v4)) return false;
  for (const Net& n : _nets)
    if (PrefixEqual(n.bytes, bytes, n.bits)) return true;
  return false;
}

std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const TrustedProxies& trusted) {
  if (trusted.empty() || !trusted.Contains(peer)) return peer;
  std::string client = peer;
  size_t end = forwardedFor.size();
  while (end > 0) {
    const auto comma = forwardedFor.rfind(',', end - 1);
    const size_t begin = comma == std::string::npos ? 0 : comma + 1;
    const std::string hop = forwardedFor.substr(begin, end - begin);
    std::array<unsigned char, 16> bytes{};
    bool v4 = false;
    if (!Parse(hop, bytes, v4)) break;  // the trusted hop to its right wrote it, or let it through
    client = Format(bytes, v4);
    if (!trusted.Contains(client)) break;
    if (comma == std::string::npos) break;
    end = comma;
  }
  return client;
}

std::string LimitKey(const std::string& address) {
  std::array<unsigned char, 16> bytes{};
  bool v4 = false;
  // Unparsable text is its own key, so peers the server could only name "?" share one count.
  if (!Parse(address, bytes, v4)) return address;
  if (v4) return Format(bytes, true);
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return Format(bytes, false) + "/64";
}

}  // namespace accounts
