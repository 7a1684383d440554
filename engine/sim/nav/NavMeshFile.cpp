/*
 * Writes a navigation mesh to one binary file and reads it back as a ready mesh. Saving gathers
 * the settings, Detour's parameters and the tiles in a Writer, hashes that payload, puts a header
 * in front and renames a temporary file into place. Loading reads the whole file into memory,
 * checks the header and the hash before it parses any of the payload, then copies each tile into a
 * block that Detour takes over. The file carries no field tags, so the two directions must name
 * the same fields, with the same types, in the same order; a change to either side changes the
 * format.
 */
#include "nav/NavMeshFile.h"

#include <DetourAlloc.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/Log.h"
#include "nav/NavHash.h"
#include "nav/NavMeshImpl.h"

namespace engine {

namespace {

// Tiles larger than this are not a bake of ours, whatever the file claims.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

class Writer {
 public:
  // Copies the value's raw bytes, so T must be trivially copyable and its size is part of the file
  // format: an int takes four bytes, a NavPartition one.
  template <class T>
  void put(const T& value) {
    append(&value, sizeof value);
  }
  void append(const void* data, std::size_t bytes) {
    if (bytes == 0) return;
    std::size_t at = bytes_.size();
    bytes_.resize(at + bytes);
    std::memcpy(bytes_.data() + at, data, bytes);
  }
  std::vector<char>& bytes() { return bytes_; }

 private:
  std::vector<char> bytes_;
};

// Walks a block of bytes it does not own, which must outlive it. offset_ never passes size_, so
// the remaining length size_ - offset_ cannot wrap below zero. With 10 bytes and offset 8, a
// four-byte get finds 2 left, returns false and leaves the offset where it was.
class Reader {
 public:
  Reader(const char* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  bool get(T& value) {
    if (size_ - offset_ < sizeof value) return false;
    std::memcpy(&value, data_ + offset_, sizeof value);
    offset_ += sizeof value;
    return true;
  }
  // Returns a pointer into the block itself, not a copy, and with no promise of alignment; null
  // means fewer bytes are left than asked for.
  const char* take(std::size_t bytes) {
    if (size_ - offset_ < bytes) return nullptr;
    const char* p = data_ + offset_;
    offset_ += bytes;
    return p;
  }
  bool atEnd() const { return offset_ == size_; }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// Goes field by field rather than copying the struct, which keeps padding out of the hash.
// buildThreads is left out because it does not affect the result.
void putSettings(Writer& w, const NavSettings& s) {
  w.put(s.agentRadius);
  w.put(s.agentHeight);
  w.put(s.maxClimb);
  w.put(s.maxSlope);
  w.put(s.cellSize);
  w.put(s.cellHeight);
  w.put(s.tileSize);
  w.put(s.partition);
  w.put(s.regionMinSize);
  w.put(s.regionMergeSize);
  w.put(s.edgeMaxLength);
  w.put(s.edgeMaxError);
  w.put(s.vertsPerPoly);
  w.put(s.detailSampleDistance);
  w.put(s.detailSampleMaxError);
}

// The && chain stops at the first short read, and problem() runs only once the fields are filled,
// so limits tightened there also apply to files already baked.
bool getSettings(Reader& r, NavSettings& s) {
  return r.get(s.agentRadius) && r.get(s.agentHeight) && r.get(s.maxClimb) && r.get(s.maxSlope) &&
         r.get(s.cellSize) && r.get(s.cellHeight) && r.get(s.tileSize) && r.get(s.partition) &&
         r.get(s.regionMinSize) && r.get(s.regionMergeSize) && r.get(s.edgeMaxLength) &&
         r.get(s.edgeMaxError) && r.get(s.vertsPerPoly) && r.get(s.detailSampleDistance) &&
         r.get(s.detailSampleMaxError) && s.problem() == nullptr;
}

std::optional<NavMesh> reject(const std::filesystem::path& path, const char* why) {
  logWarning("baked navigation mesh '%s' rejected: %s", path.string().c_str(), why);
  return std::nullopt;
}

}  // namespace

bool NavMeshFile::save(const NavMesh& mesh, const std::filesystem::path& path) {
  const dtNavMesh& nav = mesh.detourMesh();
  Writer payload;
  putSettings(payload, mesh.settings());
  payload.put(*nav.getParams());
  std::uint32_t tileCount = 0;
  // The count precedes the tiles in the file, so it takes a pass of its own. Its test must stay
  // the exact opposite of the skip in the next loop, or load would read too few or too many tiles.
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header && tile->dataSize > 0) ++tileCount;
  }
  payload.put(tileCount);
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    payload.put(static_cast<std::int32_t>(tile->header->x));
    payload.put(static_cast<std::int32_t>(tile->header->y));
    payload.put(static_cast<std::uint32_t>(tile->dataSize));
    payload.append(tile->data, static_cast<std::size_t>(tile->dataSize));
  }
  std::vector<char>& bytes = payload.bytes();
  // Only the payload is hashed; the header cannot be, since it holds the hash.
  NavHash hash;
  hash.add(bytes.data(), bytes.size());

  Writer header;
  header.put(kMagic);
  header.put(kVersion);
  header.put(mesh.key());
  header.put(hash.value());
  header.put(static_cast<std::uint64_t>(bytes.size()));

  // A name of this process's own: programs that bake the same mesh at once (parallel tests) must
  // not write into one file; the rename makes whichever finishes last the bake, whole.
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(static_cast<long>(getpid()));
  {
    // The enclosing block closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(header.bytes().data(), static_cast<std::streamsize>(header.bytes().size()));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Stream errors stick, so this one test also catches a failed open or a failed write above.
    if (!out.flush()) {
      logWarning("could not write baked navigation mesh '%s'", temporary.string().c_str());
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The temporary file lies beside the target, so the rename stays within one directory. Until it
  // succeeds, an earlier bake at this path is left as it was.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    logWarning("could not write baked navigation mesh '%s': %s", path.string().c_str(), ec.message().c_str());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<NavMesh> NavMeshFile::load(const std::filesystem::path& path,
                                         std::optional<std::uint64_t> expectedKey) {
  // Opening at the end makes tellg() give the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return reject(path, "cannot be opened");
  std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kHeaderBytes)) return reject(path, "too short for its header");
  std::vector<char> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return reject(path, "cannot be read");

  // The size test above guarantees 32 bytes, which is exactly 4 + 4 + 8 + 8 + 8, so these reads
  // cannot run short and their results are not checked.
  Reader header(bytes.data(), kHeaderBytes);
  std::uint32_t magic = 0, version = 0;
  std::uint64_t key = 0, payloadHash = 0, payloadBytes = 0;
  header.get(magic);
  header.get(version);
  header.get(key);
  header.get(payloadHash);
  header.get(payloadBytes);
  if (magic != kMagic) return reject(path, "not a baked navigation mesh");
  if (version != kVersion) return reject(path, "made by another version of the baker");
  // Without an expected key, a bake of any geometry and settings is accepted.
  if (expectedKey && key != *expectedKey) return reject(path, "baked from other geometry or settings");
  if (payloadBytes != bytes.size() - kHeaderBytes) return reject(path, "truncated, or has trailing bytes");
  NavHash hash;
  hash.add(bytes.data() + kHeaderBytes, payloadBytes);
  if (hash.value() != payloadHash) return reject(path, "corrupt");

  Reader payload(bytes.data() + kHeaderBytes, payloadBytes);
  auto impl = std::make_unique<NavMesh::Impl>();
  impl->key = key;
  dtNavMeshParams params{};
  std::uint32_t tileCount = 0;
  if (!getSettings(payload, impl->settings) || !payload.get(params) || !payload.get(tileCount))
    return reject(path, "malformed settings");
  // The sign is tested before the cast: a maxTiles of -1 would turn into 4294967295 and let any
  // count through.
  if (params.maxTiles <= 0 || tileCount > static_cast<std::uint32_t>(params.maxTiles))
    return reject(path, "malformed tile table");
  // From here impl owns the mesh, so each early return frees it along with the tiles already
  // added.
  impl->mesh = dtAllocNavMesh();
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params)))
    return reject(path, "Detour refused its parameters");
  for (std::uint32_t i = 0; i < tileCount; ++i) {
    std::int32_t x = 0, z = 0;
    std::uint32_t tileBytes = 0;
    if (!payload.get(x) || !payload.get(z) || !payload.get(tileBytes) || tileBytes == 0 ||
        tileBytes > kMaxTileBytes)
      return reject(path, "malformed tile table");
    const char* source = payload.take(tileBytes);
    if (!source) return reject(path, "malformed tile table");
    // Detour releases the tile with dtFree because of DT_TILE_FREE_DATA, so the block must come
    // from dtAlloc and cannot point into the file buffer.
    auto* data = static_cast<unsigned char*>(dtAlloc(tileBytes, DT_ALLOC_PERM));
    if (!data) return reject(path, "out of memory");
    std::memcpy(data, source, tileBytes);
    const auto* tileHeader = reinterpret_cast<const dtMeshHeader*>(data);
    // The size test must come first, as the other tests read the header fields. The stored x and z
    // must match the tile's own, whose y is the world's z.
    if (tileBytes < sizeof(dtMeshHeader) || tileHeader->x != x || tileHeader->y != z ||
        dtStatusFailed(
            impl->mesh->addTile(data, static_cast<int>(tileBytes), DT_TILE_FREE_DATA, 0, nullptr))) {
      // addTile takes ownership only when it succeeds, so a refused block is still ours to free.
      dtFree(data);
      return reject(path, "holds a tile Detour refused");
    }
  }
  if (!payload.atEnd()) return reject(path, "has bytes after its last tile");
  if (!impl->finish()) return reject(path, "Detour could not allocate its queries");
  return NavMesh(std::move(impl));
}

}  // namespace engine
