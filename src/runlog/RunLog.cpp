/*
 * Packs a run log into a compact byte string and reads it back bit for bit. encode lays out the
 * fields and a tick-by-tick stream of operations with Writer, deflates them and puts a plain
 * header in front. decode checks the header, inflates the rest and parses it with Reader. body and
 * parseBody mirror each other field by field, so a change to one needs the same change in the
 * other and a new kVersion. StateDigest stands apart and hashes the state of a run.
 */
#include "runlog/RunLog.h"

#include <zlib.h>

#include <bit>
#include <cstring>

namespace runlog {
namespace {

constexpr char kMagic[4] = {'U', 'D', 'R', 'L'};
// The magic and one version byte, 5 bytes in all. They stay outside the deflated part so that
// decode can refuse a foreign file or another version without unpacking it.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 1;
// A body never inflates beyond this: a log that claims more is refused rather than unpacked.
constexpr std::size_t kMaxBodyBytes = 8u << 20;

// The body is a stream of operations, tick by tick.
enum Op : std::uint8_t {
  kEndTick = 0,   // the current tick is complete
  kTiltSame = 1,  // a reading with the bits of the one before
  kTiltXor = 2,   // a reading: the bits of the one before, XORed with (varint << byte)
  kEvent = 3,     // kind byte, zigzag varint value
};

std::uint64_t bitsOf(double v) { return runlog::bitCast<std::uint64_t>(v); }

class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits to a byte, lowest first, with the top bit set on all but the last byte: 300 becomes
  // 0xAC 0x02.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<std::uint8_t>(v));
  }
  // Keeps small negative numbers short by interleaving the signs: 0, -1, 1, -2 become 0, 1, 2, 3.
  // A plain varint of -1 would take ten bytes.
  void zigzag(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  // Lowest byte first, whatever the byte order of the machine.
  void fixed(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void real(double v) { fixed(bitsOf(v), 8); }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// A failed read clears ok_ for good, so a caller may read several fields in a row and check once
// before it uses them.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == in_.size(); }
  std::uint8_t byte() {
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // Ten bytes hold 64 bits, so a tenth byte that still asks for more is an error. At the end of
    // the input byte() returns 0, which ends the loop with ok_ already false.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  std::int64_t zigzag() {
    const std::uint64_t v = varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::uint64_t fixed(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return v;
  }
  double real() { return runlog::bitCast<double>(fixed(8)); }
  // A count that must fit what is left of the input, so a forged count cannot make us allocate.
  std::uint64_t count(std::size_t bytesPerItem) {
    const std::uint64_t n = varint();
    // Dividing what is left avoids the overflow that n * bytesPerItem could have. With 9 bytes
    // left and 2 to an item, at most 4 items pass.
    if (n > (in_.size() - pos_) / bytesPerItem) ok_ = false;
    return ok_ ? n : 0;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Stores only the bits that changed since the last reading, without their trailing zeros. A first
// reading of 1.0 against a previous 0 gives 0x3FF << 52: shift 52 and a two-byte varint, 4 bytes
// with the operation. A first reading of 0.0 counts as unchanged.
void writeTilt(Writer& w, std::uint64_t& previous, double tilt) {
  const std::uint64_t bits = bitsOf(tilt);
  const std::uint64_t x = bits ^ previous;
  previous = bits;
  if (x == 0) {
    w.byte(kTiltSame);
    return;
  }
  const int shift = std::countr_zero(x);
  w.byte(kTiltXor);
  w.byte(static_cast<std::uint8_t>(shift));
  w.varint(x >> shift);
}

std::string body(const RunLog& log) {
  Writer w;
  w.varint(log.seed);
  w.byte(log.platform);
  w.fixed(runlog::bitCast<std::uint32_t>(log.frameWidth), 4);
  w.fixed(runlog::bitCast<std::uint32_t>(log.frameHeight), 4);
  w.zigzag(log.plane.shopId);
  w.zigzag(log.plane.itemId);
  w.zigzag(log.plane.speed);
  w.real(log.plane.turn);
  for (double m : log.plane.speedUp) w.real(m);
  w.varint(log.ticks);

  // Both cursors only move forward, so the lists must be in tick order with no tick above
  // log.ticks. An entry that breaks this would be left out, along with those behind it.
  std::uint64_t previousTilt = 0;
  auto reading = log.readings.begin();
  auto event = log.events.begin();
  // Events told before the first tick come first; then each tick's readings and the events
  // told after its world step.
  for (std::uint32_t tick = 0; tick <= log.ticks; ++tick) {
    for (; reading != log.readings.end() && reading->tick == tick; ++reading) writeTilt(w, previousTilt, reading->tilt);
    for (; event != log.events.end() && event->tick == tick; ++event) {
      w.byte(kEvent);
      w.byte(static_cast<std::uint8_t>(event->kind));
      w.zigzag(event->value);
    }
    // Tick 0 gets a mark too, so a log of 2 ticks holds three marks. parseBody counts them to know
    // where the stream ends.
    w.byte(kEndTick);
  }
  w.varint(log.checkpoints.size());
  for (std::uint16_t c : log.checkpoints) w.fixed(c, 2);
  w.real(log.result.score);
  w.real(log.result.distance);
  w.zigzag(log.result.stars);
  w.zigzag(log.result.deaths);
  w.fixed(log.result.digest, 8);
  // bytes() returns a reference, so without the move the whole body would be copied.
  return std::move(w.bytes());
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// On failure the log is left partly filled, and decode throws it away.
bool parseBody(std::string_view bytes, RunLog& log, std::string* error) {
  Reader r(bytes);
  log.seed = r.varint();
  log.platform = r.byte();
  log.frameWidth = runlog::bitCast<float>(static_cast<std::uint32_t>(r.fixed(4)));
  log.frameHeight = runlog::bitCast<float>(static_cast<std::uint32_t>(r.fixed(4)));
  log.plane.shopId = static_cast<std::int32_t>(r.zigzag());
  log.plane.itemId = static_cast<std::int32_t>(r.zigzag());
  log.plane.speed = static_cast<std::int32_t>(r.zigzag());
  log.plane.turn = r.real();
  for (double& m : log.plane.speedUp) m = r.real();
  const std::uint64_t ticks = r.varint();
  if (!r.ok()) return fail(error, "the log's header is cut short");
  // Checked at 64 bits, before the narrowing below could turn a huge count into a small one.
  if (ticks > kMaxTicks) return fail(error, "the log is longer than any run may be");
  // Portrait frames only, from square to four times as high as wide.
  const bool portrait = log.frameWidth >= 1 && log.frameWidth <= 16384 && log.frameHeight >= log.frameWidth &&
                        log.frameHeight <= 4 * log.frameWidth;
  // A NaN size fails the comparisons and is refused here as well.
  if (!portrait) return fail(error, "the log's frame is out of range");
  log.ticks = static_cast<std::uint32_t>(ticks);

  std::uint64_t previousTilt = 0;
  // Only kEndTick moves the tick on. Each pass takes at least one byte, so a stream without enough
  // marks stops at the end of the input.
  for (std::uint32_t tick = 0; tick <= log.ticks;) {
    const std::uint8_t op = r.byte();
    if (!r.ok()) return fail(error, "the log's ticks are cut short");
    switch (op) {
      case kEndTick: ++tick; break;
      case kTiltSame: log.readings.push_back({tick, runlog::bitCast<double>(previousTilt)}); break;
      case kTiltXor: {
        const std::uint8_t shift = r.byte();
        const std::uint64_t x = r.varint();
        // The shift must lose no bits: with shift 60, x may be at most 15. Shift 0 skips that test
        // because shifting by 64 is undefined. A zero x is refused since writeTilt uses kTiltSame
        // for it.
        if (shift > 63 || x == 0 || (shift && (x >> (64 - shift))))
          return fail(error, "a reading in the log is malformed");
        previousTilt ^= x << shift;
        log.readings.push_back({tick, runlog::bitCast<double>(previousTilt)});
        break;
      }
      case kEvent: {
        const std::uint8_t kind = r.byte();
        const std::int64_t value = r.zigzag();
        if (kind < 1 || kind > kLastEventKind) return fail(error, "the log holds an event of an unknown kind");
        log.events.push_back({tick, static_cast<EventKind>(kind), value});
        break;
      }
      default: return fail(error, "the log holds an unknown operation");
    }
    if (!r.ok()) return fail(error, "the log's ticks are cut short");
  }
  const std::uint64_t checkpoints = r.count(2);
  // One checkpoint for every full kCheckpointTicks ticks, so 20 ticks have 2. A failed count comes
  // back as 0 and is reported by the check after the result.
  if (r.ok() && checkpoints != log.ticks / kCheckpointTicks)
    return fail(error, "the log's checkpoints do not match its ticks");
  log.checkpoints.reserve(checkpoints);
  for (std::uint64_t i = 0; i < checkpoints; ++i) log.checkpoints.push_back(static_cast<std::uint16_t>(r.fixed(2)));
  log.result.score = r.real();
  log.result.distance = r.real();
  log.result.stars = static_cast<std::int32_t>(r.zigzag());
  log.result.deaths = static_cast<std::int32_t>(r.zigzag());
  log.result.digest = r.fixed(8);
  if (!r.ok()) return fail(error, "the log's result is cut short");
  if (!r.atEnd()) return fail(error, "the log has bytes past its end");
  return true;
}

bool inflateBody(std::string_view in, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
    // Tested after each chunk, so the output stops growing within one chunk of the limit.
    if (out.size() > kMaxBodyBytes || (status == Z_BUF_ERROR && z.avail_in == 0)) break;
  }
  // The stream must reach its own end and use up all the input, so a cut body and added bytes are
  // both refused.
  const bool ok = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

}  // namespace

// Comparing bits makes a NaN equal to itself and keeps 0.0 apart from -0.0, which == on doubles
// would not.
bool Reading::operator==(const Reading& o) const { return tick == o.tick && bitsOf(tilt) == bitsOf(o.tilt); }

bool Plane::operator==(const Plane& o) const {
  if (shopId != o.shopId || itemId != o.itemId || speed != o.speed || bitsOf(turn) != bitsOf(o.turn)) return false;
  for (std::size_t i = 0; i < speedUp.size(); ++i)
    if (bitsOf(speedUp[i]) != bitsOf(o.speedUp[i])) return false;
  return true;
}

bool Result::operator==(const Result& o) const {
  return bitsOf(score) == bitsOf(o.score) && bitsOf(distance) == bitsOf(o.distance) && stars == o.stars &&
         deaths == o.deaths && digest == o.digest;
}

std::string encode(const RunLog& log) {
  const std::string plain = body(log);
  // The worst-case size, so the output always fits. compress2 replaces it with the real length,
  // and the resize cuts the string to that.
  uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
  std::string out(kHeaderBytes + packedSize, '\0');
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  out[sizeof kMagic] = static_cast<char>(kVersion);
  compress2(reinterpret_cast<Bytef*>(out.data() + kHeaderBytes), &packedSize,
            reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION);
  out.resize(kHeaderBytes + packedSize);
  return out;
}

std::optional<RunLog> decode(std::string_view bytes, std::string* error) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    fail(error, "not a run log");
    return std::nullopt;
  }
  // The cast matters where char is signed: a version byte of 128 or more would otherwise compare
  // as negative.
  if (static_cast<std::uint8_t>(bytes[sizeof kMagic]) != kVersion) {
    fail(error, "a run log of another version");
    return std::nullopt;
  }
  std::string plain;
  if (!inflateBody(bytes.substr(kHeaderBytes), plain)) {
    fail(error, "the log's body is damaged");
    return std::nullopt;
  }
  RunLog log;
  if (!parseBody(plain, log, error)) return std::nullopt;
  return log;
}

// Takes the word's eight bytes lowest first, so the hash is the same on any machine. The order of
// add calls changes the result, so both sides of a comparison must add the same values in the same
// order.
StateDigest& StateDigest::add(std::uint64_t word) {
  for (int i = 0; i < 8; ++i) {
    hash_ ^= (word >> (8 * i)) & 0xff;
    hash_ *= 0x100000001b3ULL;
  }
  return *this;
}

StateDigest& StateDigest::add(double value) { return add(bitsOf(value)); }

// Folds the four 16-bit quarters together so that each bit of the hash counts: 0x0001000200030004
// gives 0x0004.
std::uint16_t StateDigest::checkpoint() const {
  return static_cast<std::uint16_t>(hash_ ^ (hash_ >> 16) ^ (hash_ >> 32) ^ (hash_ >> 48));
}

}  // namespace runlog
