/*
 * Keeps timers as entries with absolute deadlines and runs the callbacks of those that are due.
 * The caller sets the round's instant with SetNow before FireDue, and NextDeadline tells it how
 * long it may wait.
 */
#include "toolkit/TimerQueue.h"

#include <algorithm>

namespace fw {

TimerQueue::Id TimerQueue::Add(std::function<void()> onDue) {
  entries_.push_back(Entry{nextId_, std::move(onDue)});
  return nextId_++;
}

void TimerQueue::Remove(Id id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

TimerQueue::Entry* TimerQueue::Find(Id id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &*it;
}

void TimerQueue::Start(Id id, Duration interval) {
  Entry* e = Find(id);
  if (!e) return;
  e->running = interval > Duration::zero();
  e->start = now_;
  e->interval = interval;
  e->deadline = now_ + interval;
}

void TimerQueue::Stop(Id id) {
  if (Entry* e = Find(id)) e->running = false;
}

std::optional<Instant> TimerQueue::NextDeadline() const {
  std::optional<Instant> next;
  for (const Entry& e : entries_)
    if (e.running && (!next || e.deadline < *next)) next = e.deadline;
  return next;
}

void TimerQueue::FireDue() {
  struct Due {
    Instant deadline;
    Id id;
  };
  // Ids are collected rather than pointers, because handlers may add or remove entries while the
  // list is worked through.
  std::vector<Due> due;
  for (const Entry& e : entries_)
    if (e.running && e.deadline <= now_) due.push_back({e.deadline, e.id});
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.deadline < b.deadline; });
  for (const Due& d : due) {
    // A handler may have stopped, restarted or removed a timer that was due.
    Entry* e = Find(d.id);
    if (!e || !e->running || e->deadline != d.deadline) continue;
    // Started at 0 with interval 10 and fired at 35, this gives 3 + 1 = 4 periods and a next
    // deadline of 40.
    auto periods = (now_ - e->start) / e->interval + 1;
    // The deadline moves before the handler runs, so a Start or Stop made by the handler has the
    // last word.
    e->deadline = e->start + periods * e->interval;
    std::function<void()> onDue = e->onDue;  // the entry may move if a handler adds a timer
    onDue();
  }
}

}  // namespace fw
