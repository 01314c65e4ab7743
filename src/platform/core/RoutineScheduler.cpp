/*
 * Runs coroutine routines and delayed operation calls off the frame clock. Each wait's
 * await_suspend stores in the routine's promise what it waits for and the frame it began on;
 * resumeDue tests those stored waits, resumes the routines that are ready, then makes the delayed
 * calls that are due. An ended routine or call keeps its slot in the list until compact sweeps it,
 * so loops by index stay valid while routine code starts, stops or schedules others.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vm {

namespace {
// Frame times are sums of doubles; a wait that is due to within this much is due.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  // The end is kept as an absolute time on the scaled clock: at 10.0, a wait of 2 seconds ends at
  // 12.0. The frame is stored too, so that a wait of 0 seconds still lasts until a later frame.
  p.wait = {RoutineWait::Kind::Seconds, p.scheduler->now() + seconds, p.scheduler->frame(), {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = {RoutineWait::Kind::NextFrame, 0, p.scheduler->frame(), {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = {RoutineWait::Kind::Until, 0, p.scheduler->frame(), done};
}

RoutineScheduler::~RoutineScheduler() {
  // Frames released to the scheduler by start are its to destroy; entries already ended hold an
  // empty handle.
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

double RoutineScheduler::now() const { return time_.time(); }
std::uint64_t RoutineScheduler::frame() const { return time_.frameCount(); }

void RoutineScheduler::start(Component& owner, std::string name, Routine routine) {
  auto handle = routine.release();
  if (!handle) return;
  // Must be set before the first resume, because the awaiters reach the clock through the promise.
  handle.promise().scheduler = this;
  // Entries live on the heap so that the reference held by resume survives a reallocation of the
  // vector when the routine starts another one.
  entries_.push_back(std::make_unique<Entry>(Entry{&owner, std::move(name), handle}));
  resume(*entries_.back());
}

void RoutineScheduler::resume(Entry& entry) {
  entry.running = true;
  // Counts nested resumes: a routine that starts another runs it inside its own resume, and
  // compact holds off until the count is back to 0.
  ++depth_;
  entry.handle.resume();
  --depth_;
  entry.running = false;
  if (auto error = entry.handle.promise().error) {
    entry.handle.promise().error = nullptr;
    // Marked before the handler runs, so a handler that stops the owner's routines passes over
    // this entry; its frame goes in the kill below.
    entry.killed = true;
    onFault_(*entry.owner, "routine " + entry.name, error);
  }
  if (entry.killed || entry.handle.done()) kill(entry);
}

void RoutineScheduler::kill(Entry& entry) {
  entry.killed = true;
  // A routine that stops itself keeps running to its next wait; its frame goes then.
  if (entry.running || !entry.handle) return;
  entry.handle.destroy();
  // An empty handle on a killed entry tells compact that the slot can go.
  entry.handle = {};
}

void RoutineScheduler::stop(const Component& owner, const std::string& name) {
  for (auto& e : entries_)
    if (e->owner == &owner && e->name == name && !e->killed) kill(*e);
}

void RoutineScheduler::stopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner && !e->killed) kill(*e);
}

std::size_t RoutineScheduler::count(const Component& owner, const std::string& name) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->owner == &owner && e->name == name && !e->killed;
  }));
}

void RoutineScheduler::invoke(Component& owner, std::string operation, double delay) {
  delayed_.push_back({&owner, std::move(operation), now() + delay, false});
}

void RoutineScheduler::cancelInvoke(const Component& owner, const std::string& operation) {
  // Calls are flagged, not erased, since an operation may cancel others while resumeDue is
  // indexing through this list.
  for (auto& d : delayed_)
    if (d.owner == &owner && d.operation == operation) d.cancelled = true;
}

void RoutineScheduler::cancelAllInvokes(const Component& owner) {
  for (auto& d : delayed_)
    if (d.owner == &owner) d.cancelled = true;
}

bool RoutineScheduler::isInvoking(const Component& owner, const std::string& operation) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return d.owner == &owner && d.operation == operation && !d.cancelled; });
}

bool RoutineScheduler::isDue(const RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      // The slack absorbs rounding: with an end of 12.0, a clock that has summed to 11.9999999999
      // already counts as due.
      return now() + kTimeSlack >= wait.until && frame() > wait.frame;
    case RoutineWait::Kind::NextFrame:
      return frame() > wait.frame;
    case RoutineWait::Kind::Until:
      // The condition is not asked in the frame the wait began, and is then asked once per step
      // until it holds.
      return frame() > wait.frame && wait.done();
  }
  return false;
}

void RoutineScheduler::resumeDue() {
  // Routines started during this step wait for the next frame's step.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.killed || !e.handle || e.running) continue;
    if (isDue(e.handle.promise().wait)) resume(e);
  }
  // Counted after the routines have run, so a call they schedule with no delay is made in this
  // step, while one scheduled by a delayed call waits for the next.
  const std::size_t calls = delayed_.size();
  for (std::size_t i = 0; i < calls; ++i) {
    if (delayed_[i].cancelled || delayed_[i].due > now() + kTimeSlack) continue;
    // Flagged before the call, so isInvoking no longer reports it and the operation may schedule
    // itself again without that new call being lost.
    delayed_[i].cancelled = true;
    Component* owner = delayed_[i].owner;
    // Owner and name are copied out because the operation may add delayed calls and reallocate the
    // vector.
    const std::string operation = delayed_[i].operation;
    std::string error;
    // A delayed call that throws is a fault, handled and logged as one; one that cannot run at all is logged here.
    const CallOutcome outcome = owner->callReachedBy("delayed call", operation, nlohmann::json::array(), &error);
    if (outcome == CallOutcome::NoSuchOperation || outcome == CallOutcome::BadArguments)
      log_.error("delayed call " + operation + " of " + owner->className() + " failed: " + error);
  }
  compact();
}

void RoutineScheduler::compact() {
  // A routine still on the stack holds a reference to its entry, so nothing is erased until the
  // outermost resume has returned.
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const auto& e) { return e->killed && !e->handle; });
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

}  // namespace vm
