/*
 * Packs the still mesh into one vertex and one index buffer, and draws ranges of the latter.
 * `keep` groups each part's triangles by ground chunk, merges identical corners and records each
 * chunk's bounds and index range. `draw` filters those ranges by the view, sorts them by distance
 * if asked, and joins neighbouring ones. The GL context must be current from construction to
 * destruction, and `draw` shows nothing until `keep` has run.
 */
#include "render/StillBatch.h"

#include "render/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "render/ViewFrustum.h"
#include "render/WorldMesh.h"

namespace vm {

namespace {

/// Side of a chunk of the ground plan, metres: small enough that a view leaves most of a car park's
/// chunks out, large enough that a frame draws a few dozen of them, not hundreds.
constexpr float kChunkMetres = 24;

/// A corner's bits, to find the corners that several triangles share.
struct CornerKey {
  WorldVertex vertex;
  // Comparing bits rather than values keeps equality in agreement with the hash, which reads the
  // same bytes; 0.0 and -0.0 therefore count as different corners.
  bool operator==(const CornerKey& o) const { return std::memcmp(&vertex, &o.vertex, sizeof vertex) == 0; }
};

struct CornerHash {
  // Each 32-bit word is xored in and multiplied, in the manner of FNV-1a. A multiply carries
  // differences only upwards, so the last shift folds high bits back into the low ones.
  std::size_t operator()(const CornerKey& k) const {
    std::uint32_t words[sizeof(WorldVertex) / 4];
    static_assert(sizeof words == sizeof k.vertex);
    std::memcpy(words, &k.vertex, sizeof words);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t w : words) h = (h ^ w) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

Vec3 pointOf(const WorldVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

// The centroid puts each triangle in exactly one chunk, even if it reaches over the edge. `floor`
// matters below zero: x = -5 falls in chunk -1 and x = 5 in chunk 0, where a plain cast would put
// both in 0.
std::pair<int, int> chunkOf(const WorldVertex* triangle) {
  const float x = (triangle[0].position[0] + triangle[1].position[0] + triangle[2].position[0]) / 3;
  const float z = (triangle[0].position[2] + triangle[1].position[2] + triangle[2].position[2]) / 3;
  return {static_cast<int>(std::floor(x / kChunkMetres)), static_cast<int>(std::floor(z / kChunkMetres))};
}

/// The order of a triangle's corners that winds it counter-clockwise seen from where its normal points,
/// so that its back can be culled: shapes are built with outward normals, not always in that winding.
std::array<std::size_t, 3> cornersFacingTheirNormal(const WorldVertex* triangle) {
  const Vec3 a = pointOf(triangle[0]), b = pointOf(triangle[1]), c = pointOf(triangle[2]);
  const Vec3 n{triangle[0].normal[0], triangle[0].normal[1], triangle[0].normal[2]};
  // The cross product points to the side from which the corners run counter-clockwise. If it
  // opposes the first corner's normal, swapping the last two corners reverses the winding; a
  // triangle without area gives 0 and keeps its order.
  if ((b - a).cross(c - a).dot(n) < 0) return {0, 2, 1};
  return {0, 1, 2};
}

}  // namespace

StillBatch::StillBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  describeVertices();
  // The vertex array remembers this binding, so it is made while `vao_` is bound; `draw` then
  // needs to bind only `vao_`.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);
}

StillBatch::~StillBatch() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void StillBatch::describeVertices() {
  const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  for (GLuint i = 0; i < 5; ++i) glEnableVertexAttribArray(i);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), at(offsetof(WorldVertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), at(offsetof(WorldVertex, normal)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), at(offsetof(WorldVertex, color)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), at(offsetof(WorldVertex, uv)));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), at(offsetof(WorldVertex, surface)));
}

bool StillBatch::keep(const WorldMesh& mesh) {
  // `kept_` covers the first call, when a mesh whose stamp equals the initial 0 would otherwise
  // pass as already uploaded.
  if (kept_ && stamp_ == mesh.stillStamp()) return false;
  kept_ = true;
  stamp_ = mesh.stillStamp();
  std::vector<WorldVertex> corners;
  std::vector<std::uint32_t> order;
  // Shared by all parts and chunks, so a corner on the border of two chunks is still stored once.
  std::unordered_map<CornerKey, std::uint32_t, CornerHash> known;
  const std::vector<WorldVertex>* parts[] = {&mesh.still().solids, &mesh.still().ground, &mesh.still().seeThrough};
  for (int part = 0; part < 3; ++part) {
    const std::vector<WorldVertex>& list = *parts[part];
    std::map<std::pair<int, int>, std::vector<std::size_t>> byChunk;
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) byChunk[chunkOf(&list[t])].push_back(t);
    chunks_[part].clear();
    for (const auto& [where, triangles] : byChunk) {
      const Vec3 start = pointOf(list[triangles.front()]);
      // `first` is read before the chunk's own indices are added: with 90 indices already in
      // `order`, a chunk of 10 triangles gets first 90 and count 30. The bounds start at a real
      // corner, so they never take in the origin by accident.
      Chunk chunk{start, start, static_cast<int>(order.size()), static_cast<int>(triangles.size() * 3)};
      for (std::size_t t : triangles)
        for (std::size_t i : cornersFacingTheirNormal(&list[t])) {
          const WorldVertex& v = list[t + i];
          const Vec3 p = pointOf(v);
          chunk.low = {std::min(chunk.low.x, p.x), std::min(chunk.low.y, p.y), std::min(chunk.low.z, p.z)};
          chunk.high = {std::max(chunk.high.x, p.x), std::max(chunk.high.y, p.y), std::max(chunk.high.z, p.z)};
          const auto [at, added] = known.try_emplace(CornerKey{v}, static_cast<std::uint32_t>(corners.size()));
          if (added) corners.push_back(v);
          order.push_back(at->second);
        }
      chunks_[part].push_back(chunk);
    }
  }
  // The index upload below goes to the buffer attached to the bound vertex array, so this bind has
  // to come first.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(WorldVertex)),
               corners.empty() ? nullptr : corners.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(std::uint32_t)),
               order.empty() ? nullptr : order.data(), GL_STATIC_DRAW);
  return true;
}

void StillBatch::draw(Part part, const ViewFrustum* seen, const Vec3* from) const {
  glBindVertexArray(vao_);
  const std::vector<Chunk>& chunks = chunks_[static_cast<int>(part)];
  shown_.clear();
  for (const Chunk& chunk : chunks)
    if (!seen || seen->sees(chunk.low, chunk.high)) shown_.push_back(&chunk);
  if (from) {
    // The squared distance to the middle of the box orders chunks just as the true distance would,
    // without a square root.
    const auto distance = [&](const Chunk* c) {
      const Vec3 d = (c->low + c->high) * 0.5f - *from;
      return d.dot(d);
    };
    std::sort(shown_.begin(), shown_.end(), [&](const Chunk* a, const Chunk* b) { return distance(a) < distance(b); });
  }
  // Chunks that follow each other in the index buffer are drawn in one call.
  std::size_t i = 0;
  while (i < shown_.size()) {
    const int first = shown_[i]->first;
    int count = shown_[i]->count;
    // Ranges (0, 30), (30, 60) and (120, 12) become two calls: 90 indices from 0, then 12 from
    // 120. After a sort by distance, only ranges that still follow each other in the list are
    // joined.
    for (++i; i < shown_.size() && shown_[i]->first == first + count; ++i) count += shown_[i]->count;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
  }
}

}  // namespace vm
