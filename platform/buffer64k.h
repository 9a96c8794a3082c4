#pragma once
// A 64 KB window of memory addressed by 16-bit offsets. Every offset wraps at
// 65,536 by its type, so the show's deliberate wrap-arounds need no code of
// their own and no access can leave the window.
//
// The buffers are global objects, and any byte store may alias their base
// pointer as far as the compiler knows, so a loop that reads one buffer and
// writes another reloads the pointer for every access. A loop that matters
// takes local copies first: a copy holds the same pointer and indexes with
// the same 16-bit offsets.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "words are stored in this machine's byte order");

class Buffer64K {
 public:
  static constexpr std::size_t SIZE = 65536;
  static constexpr std::uint16_t LAST_OFFSET = 65535;

  constexpr explicit Buffer64K(std::uint8_t* base) : base_(base) {}

  std::uint8_t& operator[](std::uint16_t offset) const { return base_[offset]; }

  // Little-endian 16-bit word at `offset`; its high byte wraps to offset 0
  // when `offset` is 65,535. Any other word lies whole in the window and is
  // moved in one access (this machine's byte order is the words' own).
  std::uint16_t Word(std::uint16_t offset) const {
    if (offset != LAST_OFFSET) {
      std::uint16_t word;
      std::memcpy(&word, base_ + offset, sizeof word);
      return word;
    }
    return static_cast<std::uint16_t>(base_[offset] | (base_[0] << 8));
  }
  void SetWord(std::uint16_t offset, std::uint16_t value) const {
    if (offset != LAST_OFFSET) {
      std::memcpy(base_ + offset, &value, sizeof value);
      return;
    }
    base_[offset] = static_cast<std::uint8_t>(value);
    base_[0] = static_cast<std::uint8_t>(value >> 8);
  }
  std::int16_t SignedWord(std::uint16_t offset) const { return static_cast<std::int16_t>(Word(offset)); }

  std::uint8_t* Bytes() const { return base_; }
  bool operator==(const Buffer64K&) const = default;

 private:
  std::uint8_t* base_;
};
