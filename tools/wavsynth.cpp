// Writes the three cue sounds into the directory given on the command line, at build time.
#include <exception>
#include <filesystem>
#include <iostream>

#include "Cues.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT-DIRECTORY\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    fw::synth::WriteWav(dir / "floor3.wav", fw::synth::Alarm());
    fw::synth::WriteWav(dir / "expmedium2.wav", fw::synth::Explosion());
    fw::synth::WriteWav(dir / "50x50.wav", fw::synth::Fanfare());
  } catch (const std::exception& e) {
    std::cerr << argv[0] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
