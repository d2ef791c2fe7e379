#pragma once
// Where verification codes go. A real deployment plugs in a text message
// gateway; the default appends each message to an outbox file for the
// operator. The code is never written to a log.
#include <mutex>
#include <string>

namespace accounts {

class TextSender {
 public:
  virtual ~TextSender() = default;
  // False when the message could not be handed over.
  virtual bool Send(const std::string& phoneNumber, const std::string& text) = 0;
};

// One line per message: "<UTC time> <number> <text>", in an owner-only file.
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
