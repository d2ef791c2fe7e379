/*
 * Each method appends its bytes to one vector and returns the object, so a stream is written as a
 * chain of calls in record order. Nothing is checked, which lets a test write wrong counts, ids or
 * record kinds.
 */
#pragma once
// Builds MS-NRBF streams byte by byte, for cases a writer would never produce.
#include <cstdint>
#include <string>
#include <vector>

namespace slots::nrbf::testing {

struct Bytes {
  std::vector<uint8_t> b;

  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& i32(int32_t v) {
    // Low byte first. The unsigned cast keeps the shift well defined for negatives: -2 gives FE FF
    // FF FF.
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& i64(int64_t v) {
    for (int i = 0; i < 8; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& str(const std::string& s) {
    size_t n = s.size();
    // Seven bits a byte, low group first, with the high bit set while more follow: 200 gives C8
    // 01. An empty string still writes one zero byte.
    do {
      uint8_t c = n & 0x7F;
      n >>= 7;
      if (n) c |= 0x80;
      b.push_back(c);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(std::initializer_list<uint8_t> v) {
    b.insert(b.end(), v);
    return *this;
  }
  Bytes& header(int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
  Bytes& end() { return u8(11); }
  // ClassWithMembersAndTypes header: id, name, members (name + primitive type), library.
  Bytes& classOfPrimitives(int32_t id, const std::string& name,
                           std::vector<std::pair<std::string, uint8_t>> members, int32_t lib) {
    u8(5).i32(id).str(name).i32(static_cast<int32_t>(members.size()));
    for (auto& m : members) str(m.first);
    // All kind bytes come first, then all primitive types, not in pairs.
    for (size_t i = 0; i < members.size(); ++i) u8(0);
    for (auto& m : members) u8(m.second);
    return i32(lib);
  }
};

}  // namespace slots::nrbf::testing
