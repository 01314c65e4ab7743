#pragma once

namespace vm {

/// How the device reaches the network, as the platform reports it.
enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

/// The device's network state: unreachable while the game is kept offline
/// (`online.offline`), and then as the last network check found it. The start-up
/// and the play area's paid offers check; everything else only reads it.
class NetworkStatus {
 public:
  NetworkReachability reachability() const { return reachability_; }
  bool reachable() const { return reachability_ != NetworkReachability::NotReachable; }
  void set(NetworkReachability reachability) { reachability_ = reachability; }
  /// Follows a network check: no answer makes the network unreachable; an answer makes it
  /// reachable, keeping the way it was reached when it already was.
  void followCheck(bool answered) {
    if (!answered)
      reachability_ = NetworkReachability::NotReachable;
    else if (!reachable())
      reachability_ = NetworkReachability::ViaLocalArea;
  }

 private:
  NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
};

}  // namespace vm
