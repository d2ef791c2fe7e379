/*
 * Wraps libsodium so that callers handle std::string values instead of raw buffers. Tokens are
 * random bytes put through Base64Url, digests come out raw or through Hex, and passwords use
 * libsodium's own string format. CryptoInit must have run before the rest is used.
 */
#include "accounts/Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace accounts {

void CryptoInit() {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Base64Url(std::string_view bytes) {
  // The length macro includes the terminating zero, which is cut off below: 32 bytes need 44 here
  // and give 43 characters.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

// Decoded bytes are never more than the characters they came from, so text.size() is room enough.
// The decoder stops at the first foreign character, and comparing end with the end of the text
// refuses such input. On false, bytes holds no usable value.
bool FromBase64Url(std::string_view text, std::string& bytes) {
  bytes.assign(text.size(), '\0');
  size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size())
    return false;
  bytes.resize(len);
  return true;
}

std::string RandomToken(std::string_view prefix, size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  return std::string(prefix) + Base64Url(raw);
}

std::string RandomDigits(int digits) {
  std::string out;
  // randombytes_uniform draws each digit without the bias that a random byte modulo 10 would have.
  for (int i = 0; i < digits; ++i) out += static_cast<char>('0' + randombytes_uniform(10));
  return out;
}

static std::string Hex(const unsigned char* data, size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), data, n);
  out.pop_back();
  return out;
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  return Hex(digest, sizeof digest);
}

std::string HmacSha256(std::string_view key, std::string_view data) {
  crypto_auth_hmacsha256_state st;
  // The init call takes a key of any length, unlike libsodium's one-shot function with its fixed
  // key size.
  crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(data.data()),
                                data.size());
  std::string out(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256_final(&st, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  const std::string raw = HmacSha256(key, data);
  return Hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // sodium_memcmp needs equal lengths. The early return reveals only a length difference, not
  // where the contents differ.
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

HashCost HashCost::Default() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::TestOnly() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string HashPassword(std::string_view password, const HashCost& cost) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.opsLimit, cost.memLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

bool VerifyPassword(std::string_view encoded, std::string_view password) {
  const std::string z(encoded);  // needs its terminating zero
  // Salt and cost are read from the encoded text, so hashes made under an earlier HashCost still
  // verify after the setting changes.
  return crypto_pwhash_str_verify(z.c_str(), password.data(), password.size()) == 0;
}

}  // namespace accounts
