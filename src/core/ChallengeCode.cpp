#include "core/ChallengeCode.h"

#include <vector>

#include <fmt/format.h>

namespace lightfoot {

namespace {

constexpr std::string_view Digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int CheckDigits = 8;  // 40 bits
constexpr std::size_t MaxCodeLength = 80;
constexpr std::string_view LinkPrefix = "#challenge=";

std::uint64_t Rotate(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

std::uint64_t ReadLittle(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::string Base32(std::uint64_t value, int minDigits = 1) {
  std::string text;
  while (value > 0 || static_cast<int>(text.size()) < minDigits) {
    text.insert(text.begin(), Digits[value & 31]);
    value >>= 5;
  }
  return text;
}

std::optional<std::uint64_t> ReadBase32(std::string_view text, int maxDigits) {
  if (text.empty() || static_cast<int>(text.size()) > maxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const auto digit = Digits.find(c);
    if (digit == std::string_view::npos) return std::nullopt;
    value = (value << 5) | digit;
  }
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool IsVersionText(std::string_view version) {
  if (version.empty() || version.size() > 32) return false;
  for (char c : version) {
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || (c >= 'a' && c <= 'z');
    if (!allowed) return false;
  }
  return true;
}

std::uint64_t CheckOf(const Challenge& challenge, const ChallengeKey& key) {
  const std::string message = fmt::format("lightfoot-challenge|{0}|{1}|{2}", challenge.version,
                                          challenge.seed, challenge.score);
  return SipHash24(key, message) & ((std::uint64_t{1} << (5 * CheckDigits)) - 1);
}

}  // namespace

std::uint64_t SipHash24(const ChallengeKey& key, std::string_view message) {
  const std::uint64_t k0 = ReadLittle(key.data());
  const std::uint64_t k1 = ReadLittle(key.data() + 8);
  std::uint64_t v0 = 0x736f6d6570736575ull ^ k0;
  std::uint64_t v1 = 0x646f72616e646f6dull ^ k1;
  std::uint64_t v2 = 0x6c7967656e657261ull ^ k0;
  std::uint64_t v3 = 0x7465646279746573ull ^ k1;
  const auto round = [&] {
    v0 += v1;
    v1 = Rotate(v1, 13);
    v1 ^= v0;
    v0 = Rotate(v0, 32);
    v2 += v3;
    v3 = Rotate(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Rotate(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Rotate(v1, 17);
    v1 ^= v2;
    v2 = Rotate(v2, 32);
  };
  const std::size_t length = message.size();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
  const std::size_t whole = length - length % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    const std::uint64_t m = ReadLittle(bytes + i);
    v3 ^= m;
    round();
    round();
    v0 ^= m;
  }
  std::uint64_t last = static_cast<std::uint64_t>(length & 0xff) << 56;
  for (std::size_t i = whole; i < length; ++i) {
    last |= static_cast<std::uint64_t>(bytes[i]) << (8 * (i - whole));
  }
  v3 ^= last;
  round();
  round();
  v0 ^= last;
  v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) round();
  return v0 ^ v1 ^ v2 ^ v3;
}

std::optional<ChallengeKey> ParseChallengeKey(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  ChallengeKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    int byte = 0;
    for (int half = 0; half < 2; ++half) {
      const char c = hex[2 * i + static_cast<std::size_t>(half)];
      int value = -1;
      if (c >= '0' && c <= '9') value = c - '0';
      if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
      if (value < 0) return std::nullopt;
      byte = byte * 16 + value;
    }
    key[i] = static_cast<std::uint8_t>(byte);
  }
  return key;
}

std::string EncodeChallenge(const Challenge& challenge, const ChallengeKey& key) {
  return fmt::format("{0}-{1}-{2}-{3}", challenge.version, Base32(challenge.seed),
                     Base32(static_cast<std::uint64_t>(std::max(challenge.score, 0))),
                     Base32(CheckOf(challenge, key), CheckDigits));
}

DecodedChallenge DecodeChallenge(std::string_view code, std::string_view version,
                                 const std::optional<ChallengeKey>& key) {
  DecodedChallenge decoded;
  while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
  while (!code.empty() && (code.back() == ' ' || code.back() == '\t' || code.back() == '\n' ||
                           code.back() == '\r')) {
    code.remove_suffix(1);
  }
  if (code.starts_with(LinkPrefix)) code.remove_prefix(LinkPrefix.size());
  if (code.empty() || code.size() > MaxCodeLength) return decoded;
  const auto parts = Split(code, '-');
  if (parts.size() != 4 || !IsVersionText(parts[0])) return decoded;
  const auto seed = ReadBase32(parts[1], 7);
  const auto score = ReadBase32(parts[2], 7);
  const auto check = ReadBase32(parts[3], CheckDigits);
  if (!seed || !score || !check || *seed > 0xFFFFFFFFull || *score > 0x7FFFFFFFull) {
    return decoded;
  }
  decoded.challenge.version = std::string(parts[0]);
  decoded.challenge.seed = static_cast<std::uint32_t>(*seed);
  decoded.challenge.score = static_cast<int>(*score);
  if (parts[0] != version) {
    decoded.refusal = ChallengeRefusal::OtherVersion;
  } else if (!key) {
    decoded.refusal = ChallengeRefusal::NoKey;
  } else if (*check != CheckOf(decoded.challenge, *key)) {
    decoded.refusal = ChallengeRefusal::Forged;
  } else {
    decoded.refusal = ChallengeRefusal::None;
  }
  return decoded;
}

engine::Notice RefusalNotice(const DecodedChallenge& decoded, std::string_view version) {
  switch (decoded.refusal) {
    case ChallengeRefusal::None:
      return {};
    case ChallengeRefusal::Malformed:
      return {"This is not a challenge code.", "challenge.refused_malformed", {}};
    case ChallengeRefusal::OtherVersion:
      return {fmt::format(
                  "This challenge comes from version {0} of the game; this is version {1}, where "
                  "its run would be another one.",
                  decoded.challenge.version, version),
              "challenge.refused_version",
              {decoded.challenge.version, std::string(version)}};
    case ChallengeRefusal::Forged:
      return {"This challenge code does not check out: it was typed wrongly or changed.",
              "challenge.refused_forged",
              {}};
    case ChallengeRefusal::NoKey:
      return {"Challenge codes are off: the game's settings hold no challenge key.",
              "challenge.refused_no_key",
              {}};
  }
  return {};
}

std::string RefusalMessage(const DecodedChallenge& decoded, std::string_view version) {
  return RefusalNotice(decoded, version).text;
}

}  // namespace lightfoot
