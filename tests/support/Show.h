#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/TestPlatform.h"
#include "toolkit/Vcl.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

namespace fw::test {

// The whole program in memory, started the way main starts it, on a virtual clock whose zero is
// the moment the warning window's timers were built.
class Show {
 public:
  Show() : Show(TestPlatform()) {}
  explicit Show(TestPlatform parts);

  // Creates the three windows and shows the warning, as Run begins; false (and the error kept)
  // when that failed.
  bool Start();
  // Runs every event and timer up to and including `seconds` after the start.
  void RunTo(double seconds);
  // Schedules an input on a window at `seconds` after the start.
  void At(double seconds, std::function<void()> action);
  void Post(TForm& form, WindowEvent event);
  void Click(TForm& form, TControl& control);

  Instant At(double seconds) const;
  double Seconds(Instant t) const;
  // The forms whose windows are mapped, front first.
  std::vector<TForm*> MappedForms() const;
  HeadlessWindow& WindowOf(const TForm& form) const;
  std::vector<std::string> Cues() const;  // sound files played, in order

  TestPlatform parts;
  std::unique_ptr<TApplication> app;
  std::string error;

 private:
  Instant start_;
};

}  // namespace fw::test
