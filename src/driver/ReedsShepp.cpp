#include "driver/ReedsShepp.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace vm {

// Formulas after Reeds & Shepp, "Optimal paths for a car that goes both forwards
// and backwards" (1990), section 8, in unit-radius terms: the goal is moved into the
// start's frame and scaled by 1/radius; t, u, v are signed segment lengths (radians
// on arcs). Each base formula covers one family; time flips (-x, y, -phi) and
// reflections (x, -y, -phi) give the mirrored and reversed families.

namespace {

using Kind = ReedsSheppSegment::Kind;
constexpr double kZero = 1e-9;

struct Candidate {
  std::array<Kind, 5> kinds{};
  std::array<double, 5> lengths{};
  int count = 0;
  double total = std::numeric_limits<double>::infinity();
};

/// The goal's heading in the start's frame with its sine and cosine, worked out once for
/// every family; negated for the time-flipped and reflected ones (sine is odd and cosine
/// even to the last bit, so the negated turn holds what its own sine and cosine would).
struct Turn {
  double angle;
  double sin;
  double cos;
  Turn operator-() const { return {-angle, -sin, cos}; }
};

void polar(double x, double y, double& r, double& theta) {
  r = std::hypot(x, y);
  theta = std::atan2(y, x);
}

void tauOmega(double u, double v, double xi, double eta, double phi, double& tau, double& omega) {
  const double delta = wrapAngle(u - v);
  const double a = std::sin(u) - std::sin(delta);
  const double b = std::cos(u) - std::cos(delta) - 1;
  const double t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
  const double t2 = 2 * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3;
  tau = t2 < 0 ? wrapAngle(t1 + std::numbers::pi) : wrapAngle(t1);
  omega = wrapAngle(tau - u + v - phi);
}

/// Keeps the family if it is shorter than the best so far.
void offer(Candidate& best, std::initializer_list<Kind> kinds, std::initializer_list<double> lengths) {
  double total = 0;
  for (double l : lengths) total += std::abs(l);
  if (total >= best.total) return;
  best.total = total;
  best.count = static_cast<int>(kinds.size());
  std::copy(kinds.begin(), kinds.end(), best.kinds.begin());
  std::copy(lengths.begin(), lengths.end(), best.lengths.begin());
}

// --- CSC (8.1, 8.2) ---------------------------------------------------------------

bool lpSpLp(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  polar(x - phi.sin, y - 1 + phi.cos, u, t);
  if (t < -kZero) return false;
  v = wrapAngle(phi.angle - t);
  return v >= -kZero;
}

bool lpSpRp(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  double u1, t1;
  polar(x + phi.sin, y - 1 - phi.cos, u1, t1);
  u1 *= u1;
  if (u1 < 4) return false;
  u = std::sqrt(u1 - 4);
  const double theta = std::atan2(2, u);
  t = wrapAngle(t1 + theta);
  v = wrapAngle(t - phi.angle);
  return t >= -kZero && v >= -kZero;
}

void csc(double x, double y, const Turn& phi, Candidate& best) {
  double t, u, v;
  if (lpSpLp(x, y, phi, t, u, v)) offer(best, {Kind::Left, Kind::Straight, Kind::Left}, {t, u, v});
  if (lpSpLp(-x, y, -phi, t, u, v)) offer(best, {Kind::Left, Kind::Straight, Kind::Left}, {-t, -u, -v});
  if (lpSpLp(x, -y, -phi, t, u, v)) offer(best, {Kind::Right, Kind::Straight, Kind::Right}, {t, u, v});
  if (lpSpLp(-x, -y, phi, t, u, v)) offer(best, {Kind::Right, Kind::Straight, Kind::Right}, {-t, -u, -v});
  if (lpSpRp(x, y, phi, t, u, v)) offer(best, {Kind::Left, Kind::Straight, Kind::Right}, {t, u, v});
  if (lpSpRp(-x, y, -phi, t, u, v)) offer(best, {Kind::Left, Kind::Straight, Kind::Right}, {-t, -u, -v});
  if (lpSpRp(x, -y, -phi, t, u, v)) offer(best, {Kind::Right, Kind::Straight, Kind::Left}, {t, u, v});
  if (lpSpRp(-x, -y, phi, t, u, v)) offer(best, {Kind::Right, Kind::Straight, Kind::Left}, {-t, -u, -v});
}

// --- CCC (8.3, 8.4) ---------------------------------------------------------------

bool lpRmL(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  double u1, theta;
  polar(x - phi.sin, y - 1 + phi.cos, u1, theta);
  if (u1 > 4) return false;
  u = -2 * std::asin(0.25 * u1);
  t = wrapAngle(theta + 0.5 * u + std::numbers::pi);
  v = wrapAngle(phi.angle - t + u);
  return t >= -kZero && u <= kZero;
}

void ccc(double x, double y, const Turn& phi, Candidate& best) {
  const Kind L = Kind::Left, R = Kind::Right;
  double t, u, v;
  if (lpRmL(x, y, phi, t, u, v)) offer(best, {L, R, L}, {t, u, v});
  if (lpRmL(-x, y, -phi, t, u, v)) offer(best, {L, R, L}, {-t, -u, -v});
  if (lpRmL(x, -y, -phi, t, u, v)) offer(best, {R, L, R}, {t, u, v});
  if (lpRmL(-x, -y, phi, t, u, v)) offer(best, {R, L, R}, {-t, -u, -v});
  // The same families driven backwards from the goal.
  const double xb = x * phi.cos + y * phi.sin;
  const double yb = x * phi.sin - y * phi.cos;
  if (lpRmL(xb, yb, phi, t, u, v)) offer(best, {L, R, L}, {v, u, t});
  if (lpRmL(-xb, yb, -phi, t, u, v)) offer(best, {L, R, L}, {-v, -u, -t});
  if (lpRmL(xb, -yb, -phi, t, u, v)) offer(best, {R, L, R}, {v, u, t});
  if (lpRmL(-xb, -yb, phi, t, u, v)) offer(best, {R, L, R}, {-v, -u, -t});
}

// --- CCCC (8.7, 8.8) --------------------------------------------------------------

bool lpRupLumRm(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  const double xi = x + phi.sin, eta = y - 1 - phi.cos;
  const double rho = 0.25 * (2 + std::hypot(xi, eta));
  if (rho > 1) return false;
  u = std::acos(rho);
  tauOmega(u, -u, xi, eta, phi.angle, t, v);
  return t >= -kZero && v <= kZero;
}

bool lpRumLumRp(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  const double xi = x + phi.sin, eta = y - 1 - phi.cos;
  const double rho = (20 - xi * xi - eta * eta) / 16;
  if (rho < 0 || rho > 1) return false;
  u = -std::acos(rho);
  if (u < -0.5 * std::numbers::pi) return false;
  tauOmega(u, u, xi, eta, phi.angle, t, v);
  return t >= -kZero && v >= -kZero;
}

void cccc(double x, double y, const Turn& phi, Candidate& best) {
  const Kind L = Kind::Left, R = Kind::Right;
  double t, u, v;
  if (lpRupLumRm(x, y, phi, t, u, v)) offer(best, {L, R, L, R}, {t, u, -u, v});
  if (lpRupLumRm(-x, y, -phi, t, u, v)) offer(best, {L, R, L, R}, {-t, -u, u, -v});
  if (lpRupLumRm(x, -y, -phi, t, u, v)) offer(best, {R, L, R, L}, {t, u, -u, v});
  if (lpRupLumRm(-x, -y, phi, t, u, v)) offer(best, {R, L, R, L}, {-t, -u, u, -v});
  if (lpRumLumRp(x, y, phi, t, u, v)) offer(best, {L, R, L, R}, {t, u, u, v});
  if (lpRumLumRp(-x, y, -phi, t, u, v)) offer(best, {L, R, L, R}, {-t, -u, -u, -v});
  if (lpRumLumRp(x, -y, -phi, t, u, v)) offer(best, {R, L, R, L}, {t, u, u, v});
  if (lpRumLumRp(-x, -y, phi, t, u, v)) offer(best, {R, L, R, L}, {-t, -u, -u, -v});
}

// --- CCSC (8.9, 8.10) -------------------------------------------------------------

bool lpRmSmLm(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  double rho, theta;
  polar(x - phi.sin, y - 1 + phi.cos, rho, theta);
  if (rho < 2) return false;
  const double r = std::sqrt(rho * rho - 4);
  u = 2 - r;
  t = wrapAngle(theta + std::atan2(r, -2));
  v = wrapAngle(phi.angle - 0.5 * std::numbers::pi - t);
  return t >= -kZero && u <= kZero && v <= kZero;
}

bool lpRmSmRm(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  double rho, theta;
  polar(-(y - 1 - phi.cos), x + phi.sin, rho, theta);
  if (rho < 2) return false;
  t = theta;
  u = 2 - rho;
  v = wrapAngle(t + 0.5 * std::numbers::pi - phi.angle);
  return t >= -kZero && u <= kZero && v <= kZero;
}

void ccsc(double x, double y, const Turn& phi, Candidate& best) {
  const Kind L = Kind::Left, R = Kind::Right, S = Kind::Straight;
  const double h = 0.5 * std::numbers::pi;
  double t, u, v;
  if (lpRmSmLm(x, y, phi, t, u, v)) offer(best, {L, R, S, L}, {t, -h, u, v});
  if (lpRmSmLm(-x, y, -phi, t, u, v)) offer(best, {L, R, S, L}, {-t, h, -u, -v});
  if (lpRmSmLm(x, -y, -phi, t, u, v)) offer(best, {R, L, S, R}, {t, -h, u, v});
  if (lpRmSmLm(-x, -y, phi, t, u, v)) offer(best, {R, L, S, R}, {-t, h, -u, -v});
  if (lpRmSmRm(x, y, phi, t, u, v)) offer(best, {L, R, S, R}, {t, -h, u, v});
  if (lpRmSmRm(-x, y, -phi, t, u, v)) offer(best, {L, R, S, R}, {-t, h, -u, -v});
  if (lpRmSmRm(x, -y, -phi, t, u, v)) offer(best, {R, L, S, L}, {t, -h, u, v});
  if (lpRmSmRm(-x, -y, phi, t, u, v)) offer(best, {R, L, S, L}, {-t, h, -u, -v});
  // The same families driven backwards from the goal.
  const double xb = x * phi.cos + y * phi.sin;
  const double yb = x * phi.sin - y * phi.cos;
  if (lpRmSmLm(xb, yb, phi, t, u, v)) offer(best, {L, S, R, L}, {v, u, -h, t});
  if (lpRmSmLm(-xb, yb, -phi, t, u, v)) offer(best, {L, S, R, L}, {-v, -u, h, -t});
  if (lpRmSmLm(xb, -yb, -phi, t, u, v)) offer(best, {R, S, L, R}, {v, u, -h, t});
  if (lpRmSmLm(-xb, -yb, phi, t, u, v)) offer(best, {R, S, L, R}, {-v, -u, h, -t});
  if (lpRmSmRm(xb, yb, phi, t, u, v)) offer(best, {R, S, R, L}, {v, u, -h, t});
  if (lpRmSmRm(-xb, yb, -phi, t, u, v)) offer(best, {R, S, R, L}, {-v, -u, h, -t});
  if (lpRmSmRm(xb, -yb, -phi, t, u, v)) offer(best, {L, S, L, R}, {v, u, -h, t});
  if (lpRmSmRm(-xb, -yb, phi, t, u, v)) offer(best, {L, S, L, R}, {-v, -u, h, -t});
}

// --- CCSCC (8.11) -----------------------------------------------------------------

bool lpRmSLmRp(double x, double y, const Turn& phi, double& t, double& u, double& v) {
  const double xi = x + phi.sin, eta = y - 1 - phi.cos;
  double rho, theta;
  polar(xi, eta, rho, theta);
  if (rho < 2) return false;
  u = 4 - std::sqrt(rho * rho - 4);
  if (u > kZero) return false;
  t = wrapAngle(std::atan2((4 - u) * xi - 2 * eta, -2 * xi + (u - 4) * eta));
  v = wrapAngle(t - phi.angle);
  return t >= -kZero && v >= -kZero;
}

void ccscc(double x, double y, const Turn& phi, Candidate& best) {
  const Kind L = Kind::Left, R = Kind::Right, S = Kind::Straight;
  const double h = 0.5 * std::numbers::pi;
  double t, u, v;
  if (lpRmSLmRp(x, y, phi, t, u, v)) offer(best, {L, R, S, L, R}, {t, -h, u, -h, v});
  if (lpRmSLmRp(-x, y, -phi, t, u, v)) offer(best, {L, R, S, L, R}, {-t, h, -u, h, -v});
  if (lpRmSLmRp(x, -y, -phi, t, u, v)) offer(best, {R, L, S, R, L}, {t, -h, u, -h, v});
  if (lpRmSLmRp(-x, -y, phi, t, u, v)) offer(best, {R, L, S, R, L}, {-t, h, -u, h, -v});
}

}  // namespace

double ReedsSheppPath::length() const {
  double total = 0;
  for (const auto& s : segments) total += std::abs(s.length);
  return total;
}

int ReedsSheppPath::cusps() const {
  int count = 0;
  for (std::size_t i = 1; i < segments.size(); ++i)
    if ((segments[i].length < 0) != (segments[i - 1].length < 0)) ++count;
  return count;
}

namespace {

/// Metres of the candidate's segments, summed as ReedsSheppPath::length sums a path's
/// segments, to the last bit: segments of no length are left out of a path.
constexpr double kNoLength = 1e-9;
double metresOf(const Candidate& best, int i, double radius) {
  return best.lengths[static_cast<std::size_t>(i)] * radius;
}
double metresOf(const Candidate& best, double radius) {
  double total = 0;
  for (int i = 0; i < best.count; ++i)
    if (const double metres = metresOf(best, i, radius); std::abs(metres) > kNoLength) total += std::abs(metres);
  return total;
}

/// The best of the families from `from` to `to`, in unit-radius lengths. With `enough`,
/// the search stops at the first group of families that holds a path shorter than that
/// by a margin that rounding cannot close: the shortest one is no longer, either.
Candidate bestFamily(const Pose2& from, const Pose2& to, double radius,
                     double enough = -std::numeric_limits<double>::infinity()) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double c = std::cos(from.theta), s = std::sin(from.theta);
  const double x = (c * dx + s * dy) / radius;
  const double y = (-s * dx + c * dy) / radius;
  const double angle = wrapAngle(to.theta - from.theta);
  const Turn phi{angle, std::sin(angle), std::cos(angle)};

  constexpr double kRounding = 1e-6;
  Candidate best;
  for (auto group : {csc, ccc, cccc, ccsc, ccscc}) {
    group(x, y, phi, best);
    if (best.count > 0 && metresOf(best, radius) <= enough - kRounding) break;
  }
  return best;
}

}  // namespace

std::optional<ReedsSheppPath> shortestReedsShepp(const Pose2& from, const Pose2& to, double radius) {
  if (!(radius > 0)) return std::nullopt;
  const Candidate best = bestFamily(from, to, radius);
  ReedsSheppPath path;
  for (int i = 0; i < best.count; ++i) {
    const double metres = metresOf(best, i, radius);
    if (std::abs(metres) > kNoLength) path.segments.push_back({best.kinds[static_cast<std::size_t>(i)], metres});
  }
  return path;
}

bool reedsSheppLongerThan(const Pose2& from, const Pose2& to, double radius, double limit, double& length) {
  if (!(radius > 0)) return false;
  length = metresOf(bestFamily(from, to, radius, limit), radius);
  return length > limit;
}

namespace {

/// `driveSegment` with the cosine and sine of `from`'s heading given, for the many pieces of one segment.
Pose2 driveFrom(const Pose2& from, Facing facing, Kind kind, double length, double radius) {
  if (kind == Kind::Straight) return {from.x + length * facing.cos, from.y + length * facing.sin, from.theta};
  const double turn = (kind == Kind::Left ? 1.0 : -1.0) * length / radius;
  const double sign = kind == Kind::Left ? 1.0 : -1.0;
  const double theta = from.theta + turn;
  return {from.x + sign * radius * (std::sin(theta) - facing.sin),
          from.y - sign * radius * (std::cos(theta) - facing.cos), wrapAngle(theta)};
}

}  // namespace

Pose2 driveSegment(const Pose2& from, Kind kind, double length, double radius) {
  return driveFrom(from, facingOf(from), kind, length, radius);
}

bool visitPath(const Pose2& from, const ReedsSheppPath& path, double radius, double step,
               const std::function<bool(const PathSample&)>& visit) {
  Pose2 at = from;
  bool first = true;
  for (const auto& segment : path.segments) {
    const bool reverse = segment.length < 0;
    // A sliver of an arc (where two straight pieces meet at almost no angle) turns the car
    // by a hair: it is driven as straight, so that it does not slow the car for a curve.
    constexpr double kSliver = 0.05;
    const bool straight = segment.kind == Kind::Straight || std::abs(segment.length) < kSliver;
    const double curvature = straight ? 0.0 : (segment.kind == Kind::Left ? 1.0 : -1.0) / radius;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(segment.length) / step)));
    if (first && !visit({at, reverse, curvature})) return false;
    first = false;
    Pose2 last = at;
    const Facing facing = facingOf(at);
    for (int i = 1; i <= pieces; ++i) {
      last = driveFrom(at, facing, segment.kind, segment.length * i / pieces, radius);
      if (!visit({last, reverse, curvature})) return false;
    }
    at = last;
  }
  return !first || visit({from, false, 0});
}

std::vector<PathSample> samplePath(const Pose2& from, const ReedsSheppPath& path, double radius, double step) {
  std::vector<PathSample> samples;
  visitPath(from, path, radius, step, [&](const PathSample& s) {
    samples.push_back(s);
    return true;
  });
  return samples;
}

}  // namespace vm
