#pragma once
// Whose request this is, for the per-address limits. Behind a balancer every
// request comes from the balancer; it tells the client's address in
// X-Forwarded-For, which is believed only from a peer the operator names as
// a trusted proxy; anyone else could write any address there. An IPv6 client
// is known by its /64, which one subscriber commonly holds whole.
#include <array>
#include <string>
#include <vector>

namespace accounts {

class TrustedProxies {
 public:
  // Each entry an address or a network ("127.0.0.1", "10.0.0.0/8", "::1",
  // "fd00::/8"); false with `error` naming the first that is neither.
  bool Add(const std::string& entry, std::string& error);
  bool Contains(const std::string& address) const;
  bool empty() const { return _nets.empty(); }

 private:
  struct Net {
    std::array<unsigned char, 16> bytes{};
    int bits = 0;
  };
  std::vector<Net> _nets;
};

// The client's address: the peer's, or, when the peer is a trusted proxy,
// the nearest address in `forwardedFor` (every X-Forwarded-For value in
// order, joined by commas) that is not itself a trusted proxy. A malformed
// entry stops the walk at the proxy that added it.
std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const TrustedProxies& trusted);

// The key the limits count under: an IPv4 address as it is, an IPv6 one as
// its /64 ("2001:db8:1:2::/64"), an IPv4 one written as IPv6 as IPv4.
std::string LimitKey(const std::string& address);

}  // namespace accounts
