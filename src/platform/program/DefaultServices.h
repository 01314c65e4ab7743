#pragma once

namespace vm {

class Log;
class MainThreadQueue;
class ResilientPrefsStore;
struct Services;

/// Gives `services` the embedded default of every service it lacks (an in-memory
/// prefs store, a recording link opener, the system clock, JSON-lines analytics,
/// the rewarded-video simulator, a web client), wraps its prefs store in the
/// outage guard and wires the warnings to `log` and the web replies to
/// `mainThread`. Returns the guard, which `services` owns.
ResilientPrefsStore& completeServices(Services& services, Log& log, MainThreadQueue& mainThread);

}  // namespace vm
