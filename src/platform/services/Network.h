#pragma once

namespace vm {

/// How the device reaches the network, as the platform reports it.
enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

/// The device's network state. Headless runs set it; the desktop asks the system.
class NetworkStatus {
 public:
  NetworkReachability reachability() const { return reachability_; }
  bool reachable() const { return reachability_ != NetworkReachability::NotReachable; }
  void set(NetworkReachability reachability) { reachability_ = reachability; }

 private:
  NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
};

}  // namespace vm
