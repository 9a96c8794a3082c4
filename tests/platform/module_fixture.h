#pragma once
// Hand-built ProTracker modules for the music player's tests: a header, one
// pattern in which every channel starts a note on row 0, and one looped
// square-wave sample. Independent of tools/compose-module on purpose.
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
