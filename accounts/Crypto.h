#pragma once
// Small wrappers over libsodium for the account service: random tokens,
// digests, keyed digests, password hashing.
#include <cstdint>
#include <string>
#include <string_view>

namespace accounts {

// Call once before anything else here; safe to call again.
void CryptoInit();

// `prefix` followed by `bytes` random bytes in unpadded base64url.
std::string RandomToken(std::string_view prefix, size_t bytes = 32);
// A uniformly drawn decimal code of `digits` digits, leading zeros kept.
std::string RandomDigits(int digits);

std::string Base64Url(std::string_view bytes);
bool FromBase64Url(std::string_view text, std::string& bytes);

// Hex of SHA-256: how high-entropy secrets (tokens) are stored.
std::string Sha256Hex(std::string_view data);
// Raw HMAC-SHA-256; keyed, so low-entropy secrets (codes) cannot be guessed
// from the stored digest without the key.
std::string HmacSha256(std::string_view key, std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
bool ConstantTimeEqual(std::string_view a, std::string_view b);

// Argon2id cost. The default is libsodium's interactive level.
struct HashCost {
  unsigned long long opsLimit;
  size_t memLimit;
  static HashCost Default();
  // Only for tests: the lowest cost libsodium accepts.
  static HashCost TestOnly();
};

// Argon2id in libsodium's encoded form (algorithm, cost and salt included).
// Empty on failure (out of memory).
std::string HashPassword(std::string_view password, const HashCost& cost);
bool VerifyPassword(std::string_view encoded, std::string_view password);

}  // namespace accounts
