#pragma once
// What the devices need from the world outside the emulated PC: a clock that
// drives the retrace bit, a place for printed text to echo, a loudspeaker and
// a way to end the process. The desktop host and the headless host supply it.
#include <cstdint>
#include <string>

// Fills interleaved 16-bit stereo frames; called on the host's audio thread.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(std::int16_t* stereo, int frames) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The retrace bit as a read of port 0x3DA sees it now. A host may block
  // here until the bit changes rather than return the same value again. At
  // the start of each retrace the host delivers that retrace's keys and shows
  // or hands out the display.
  virtual bool ReadRetraceBit() = 0;

  // DOS memory resize: true when granted.
  virtual bool GrantMemoryResize() = 0;

  // A string DOS printed (without its '$'), already in text memory. The host
  // echoes it where its user sees it: both hosts call EchoDosText.
  virtual void Printed(const std::string& text) = 0;

  // Ends the program with a return code.
  [[noreturn]] virtual void Terminate(int returnCode) = 0;

  // The music player's sound: `source` renders from now until StopAudio
  // returns; once StopAudio has returned no Render call runs any more.
  virtual void StartAudio(AudioSource* source) = 0;
  virtual void StopAudio() = 0;
  // The output rate the source is rendered at.
  virtual int AudioSampleRate() const = 0;
};

// The host in place; the headless host until another is installed.
Host& CurrentHost();
void InstallHost(Host* host);

// Writes a string DOS printed to standard error as one line, so that a user
// at a terminal sees it whatever the window shows.
void EchoDosText(const std::string& text);
