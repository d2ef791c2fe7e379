#pragma once
// Where verification codes go, by text message to a phone number or by mail
// to an address. A real deployment plugs in a text message gateway and a
// mail relay; the default appends each message to an outbox file for the
// operator. The code is never written to a log.
#include <mutex>
#include <string>

namespace accounts {

class TextSender {
 public:
  virtual ~TextSender() = default;
  // False when the message could not be handed over. `to`: a phone number
  // in E.164 or an e-mail address.
  virtual bool Send(const std::string& to, const std::string& text) = 0;
};

// One line per message: "<UTC time> <number or address> <text>", in an
// owner-only file.
class OutboxSender : public TextSender {
 public:
  explicit OutboxSender(std::string path) : _path(std::move(path)) {}
  bool Send(const std::string& phoneNumber, const std::string& text) override;
  const std::string& path() const { return _path; }

 private:
  std::string _path;
  std::mutex _mutex;
};

}  // namespace accounts
