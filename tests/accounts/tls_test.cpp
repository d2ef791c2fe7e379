// The server over TLS: only forward-secret AEAD suites are agreed, and its
// answers tell the browser to keep to HTTPS. The certificate is made here.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "accounts/LoopbackAccountServer.h"

namespace accounts {
namespace {

// A self-signed certificate and its key, written as PEM into `dir`.
bool MakeCertificate(const std::filesystem::path& dir) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* x = X509_new();
  if (!key || !x) return false;
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), 0);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  bool ok = X509_sign(x, key, EVP_sha256()) > 0;
  FILE* c = std::fopen((dir / "cert.pem").c_str(), "w");
  FILE* k = std::fopen((dir / "key.pem").c_str(), "w");
  ok = ok && c && k && PEM_write_X509(c, x) == 1 &&
       PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(x);
  EVP_PKEY_free(key);
  return ok;
}

// A TLS 1.2 (or any) handshake offering only `ciphers`; the first answer to
// GET /health when it was agreed, empty when it was not.
std::string Ask(int port, const char* ciphers, bool only12) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (only12) SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
  if (ciphers) SSL_CTX_set_cipher_list(ctx, ciphers);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  std::string got;
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_connect(ssl) == 1) {
      const std::string req = "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
      SSL_write(ssl, req.data(), static_cast<int>(req.size()));
      char buf[4096];
      int n;
      while ((n = SSL_read(ssl, buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    }
    SSL_free(ssl);
  }
  close(fd);
  SSL_CTX_free(ctx);
  ERR_clear_error();
  return got;
}

TEST(Tls, OnlyForwardSecretAeadSuitesAreAgreedAndAnswersAskForHttps) {
  char tmpl[] = "/tmp/slots-tls-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  ASSERT_TRUE(MakeCertificate(dir));
  ServerOptions o;
  o.certFile = (dir / "cert.pem").string();
  o.keyFile = (dir / "key.pem").string();
  {
    LoopbackAccountServer server(FastSettings(), o);
    ASSERT_GT(server.port, 0);
    struct Case {
      const char* ciphers;
      bool only12, agreed;
    };
    const Case cases[] = {
        {"AES128-SHA", true, false},                  // static RSA, CBC with SHA-1
        {"AES256-GCM-SHA384", true, false},           // AEAD, but no forward secrecy
        {"ECDHE-RSA-AES128-SHA", true, false},        // forward secret, but CBC
        {"ECDHE-RSA-AES128-GCM-SHA256", true, true},  //
        {"ECDHE-RSA-CHACHA20-POLY1305", true, true},  //
        {nullptr, false, true},                       // TLS 1.3
    };
    for (const Case& c : cases) {
      const std::string answer = Ask(server.port, c.ciphers, c.only12);
      EXPECT_EQ(!answer.empty(), c.agreed) << (c.ciphers ? c.ciphers : "TLS 1.3");
      if (!c.agreed || answer.empty()) continue;
      EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
      EXPECT_NE(answer.find("Strict-Transport-Security: max-age="), std::string::npos);
      EXPECT_NE(answer.find("X-Content-Type-Options: nosniff"), std::string::npos);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace accounts
