#pragma once
// Hand-built ProTracker modules for the music player's tests: a header, one
// pattern in which every channel starts a note on row 0, and one looped
// square-wave sample. Independent of tools/compose-module on purpose.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum class ModuleKind { MK, FLT4, SixChannels, EightChannels, Octa, FifteenSamples };

struct ModuleKindInfo {
  ModuleKind kind;
  const char* name;       // for test names
  const char* signature;  // empty for 15-sample modules
  int channels;
};

inline constexpr ModuleKindInfo MODULE_KINDS[] = {
    {ModuleKind::MK, "MK", "M.K.", 4},          {ModuleKind::FLT4, "FLT4", "FLT4", 4},
    {ModuleKind::SixChannels, "6CHN", "6CHN", 6}, {ModuleKind::EightChannels, "8CHN", "8CHN", 8},
    {ModuleKind::Octa, "OCTA", "OCTA", 8},      {ModuleKind::FifteenSamples, "15samples", "", 4}};

inline void PrintTo(const ModuleKindInfo& info, std::ostream* os) { *os << info.name; }

inline const ModuleKindInfo& KindInfo(ModuleKind kind) {
  for (const ModuleKindInfo& info : MODULE_KINDS) {
    if (info.kind == kind) return info;
  }
  return MODULE_KINDS[0];
}

// With `silentSecondOrder` the song has two orders: pattern 0 sounds, then
// pattern 1 sets every channel's volume to 0.
inline std::vector<std::uint8_t> BuildModule(ModuleKind kind, bool silentSecondOrder = false) {
  const ModuleKindInfo& info = KindInfo(kind);
  const int samples = kind == ModuleKind::FifteenSamples ? 15 : 31;
  constexpr int SAMPLE_WORDS = 16;  // 32 bytes: four periods of a square wave
  constexpr int PERIOD_C2 = 428;

  std::vector<std::uint8_t> out;
  auto put = [&out](std::uint8_t b) { out.push_back(b); };
  auto putText = [&out](const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  };
  auto putWord = [&out](int word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  };

  putText("test module", 20);
  for (int s = 0; s < samples; ++s) {
    putText(s == 0 ? "square" : "", 22);
    putWord(s == 0 ? SAMPLE_WORDS : 0);  // length in words
    put(0);                              // finetune
    put(s == 0 ? 64 : 0);                // volume
    putWord(0);                          // repeat start
    putWord(s == 0 ? SAMPLE_WORDS : 1);  // repeat length: the whole sample loops
  }
  put(silentSecondOrder ? 2 : 1);                       // song length
  put(kind == ModuleKind::FifteenSamples ? 120 : 127);  // tempo byte / restart
  put(0);
  put(silentSecondOrder ? 1 : 0);
  for (int i = 2; i < 128; ++i) put(0);
  if (samples == 31) putText(info.signature, 4);

  for (int row = 0; row < 64; ++row) {
    for (int channel = 0; channel < info.channels; ++channel) {
      if (row == 0) {
        put(static_cast<std::uint8_t>(PERIOD_C2 >> 8));  // sample 1's high nibble is 0
        put(static_cast<std::uint8_t>(PERIOD_C2 & 0xFF));
        put(0x10);  // sample 1, no effect
        put(0);
      } else {
        put(0); put(0); put(0); put(0);
      }
    }
  }
  if (silentSecondOrder) {
    for (int row = 0; row < 64; ++row) {
      for (int channel = 0; channel < info.channels; ++channel) {
        put(0); put(0);
        put(row == 0 ? 0x0C : 0);  // effect C00: volume 0
        put(0);
      }
    }
  }
  for (int i = 0; i < SAMPLE_WORDS * 2; ++i) put((i / 4) % 2 == 0 ? 0x60 : 0xA0);
  return out;
}

// Files of other trackers that the module library loads, dressed up to pass
// for 15-sample modules by length: byte 470 (the song length there) is 1, and
// the file is padded to 256 KiB, more than every pattern and sample byte that
// bytes 20 to 599 announce when read as a 15-sample header. The MPTM file
// (an IT file with the "tpm." tag) has "8CHN" at 1,080 and a song length of 1
// at 950 besides, to pass for an 8-channel module.
enum class ForeignFormat { XM, S3M, IT, MPTM };

inline std::vector<std::uint8_t> BuildForeignFile(ForeignFormat format) {
  std::vector<std::uint8_t> out;
  auto putText = [&out](const std::string& text, std::size_t size, char fill) {
    for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : fill));
  };
  auto putLittle = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto putBytes = [&out](std::size_t count, std::uint8_t value) { out.insert(out.end(), count, value); };
  auto padTo = [&out](std::size_t size) { out.resize(size, 0); };

  switch (format) {
    case ForeignFormat::XM:
      putText("Extended Module: ", 17, ' ');
      putText("foreign xm", 20, ' ');
      out.push_back(0x1A);
      putText("FastTracker v2.00", 20, ' ');
      putLittle(0x104, 2);  // version
      putLittle(276, 4);    // header size
      for (int field : {1, 0, 4, 1, 0, 1, 6, 125}) putLittle(static_cast<std::uint32_t>(field), 2);
      putBytes(256, 0);  // order table
      putLittle(9, 4);   // pattern header: its size, packing, 64 rows, no data
      out.push_back(0);
      putLittle(64, 2);
      putLittle(0, 2);
      break;
    case ForeignFormat::S3M:
      putText("foreign s3m", 28, '\0');
      out.push_back(0x1A);
      out.push_back(16);  // module type
      putBytes(2, 0);
      for (int field : {2, 0, 1, 0, 0x1320, 2}) putLittle(static_cast<std::uint32_t>(field), 2);
      putText("SCRM", 4, '\0');
      for (int field : {64, 6, 125, 0xB0, 0, 0}) out.push_back(static_cast<std::uint8_t>(field));
      putBytes(10, 0);
      for (int channel : {0, 8, 1, 9}) out.push_back(static_cast<std::uint8_t>(channel));
      putBytes(28, 255);
      out.push_back(0);  // orders
      out.push_back(255);
      putLittle(7, 2);  // the pattern at 112, in paragraphs
      padTo(112);
      putLittle(66, 2);  // 64 empty rows
      putBytes(64, 0);
      break;
    case ForeignFormat::IT:
    case ForeignFormat::MPTM:
      putText(format == ForeignFormat::IT ? "IMPM" : "tpm.", 4, '\0');
      putText("foreign it", 26, '\0');
      putBytes(2, 0);
      for (int field : {2, 0, 0, 1, 0x214, 0x214, 9, 0}) putLittle(static_cast<std::uint32_t>(field), 2);
      for (int field : {128, 48, 6, 125, 128, 0}) out.push_back(static_cast<std::uint8_t>(field));
      putBytes(10, 0);
      putBytes(4, 32);  // channel pans: four on, the rest off
      putBytes(60, 128 + 32);
      putBytes(64, 64);  // channel volumes
      out.push_back(0);  // orders
      out.push_back(255);
      putLittle(200, 4);  // the pattern's offset
      padTo(200);
      putLittle(64, 2);  // 64 empty rows
      putLittle(64, 2);
      putBytes(4 + 64, 0);
      break;
  }
  padTo(std::size_t{256} << 10);
  out[470] = 1;
  if (format == ForeignFormat::MPTM) {
    out[950] = 1;
    std::copy_n("8CHN", 4, out.begin() + 1080);
  }
  return out;
}
