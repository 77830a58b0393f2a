#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Notices.h"

namespace lightfoot {

// A challenge to a friend, with no server: an endless run's seed and score, and the version of
// the game that played it, in a short code such as "0.1.0-3F7Q2A-1CZ-K8M2PZ4X" (version, seed,
// score, check; the numbers in Crockford's base 32, read in either case, O for 0 and I or L
// for 1). The check is a keyed hash (SipHash-2-4, 40 bits) of the other three under the key of
// the game's settings ("challengeKey").
//
// What the check does: a code typed or copied wrongly, or one whose seed or score was edited, is
// refused (an edit passes one time in 2^40), and so is a code of another version, whose run
// would be another run. What it does not: anyone who reads the key out of the game's files can
// make a code with any score, so a code proves nothing about who played it or whether the
// score was reached; it only keeps honest players from being fooled by an edited number.
struct Challenge {
  std::string version;
  std::uint32_t seed = 0;
  int score = 0;

  bool operator==(const Challenge&) const = default;
};

// A key of 16 bytes from its 32 hexadecimal digits; none for anything else.
using ChallengeKey = std::array<std::uint8_t, 16>;
std::optional<ChallengeKey> ParseChallengeKey(std::string_view hex);

std::string EncodeChallenge(const Challenge& challenge, const ChallengeKey& key);

enum class ChallengeRefusal {
  None,
  Malformed,     // not a challenge code at all
  OtherVersion,  // a code of another version of the game
  Forged,        // the check does not match: typed wrongly or edited
  NoKey,         // this game has no key to check codes with
};

struct DecodedChallenge {
  ChallengeRefusal refusal = ChallengeRefusal::Malformed;
  Challenge challenge;  // as read (the version even when refused)
};
// Reads `code` (blanks around it and a leading "#challenge=" are ignored) for the game of
// `version`, checked with `key` (none: every code of this version is refused as unchecked).
DecodedChallenge DecodeChallenge(std::string_view code, std::string_view version,
                                 const std::optional<ChallengeKey>& key);
// The message a refused code shows the player: its English text, and its caption key with the
// values by which the screens show it in the player's language.
engine::Notice RefusalNotice(const DecodedChallenge& decoded, std::string_view version);
// The English text of RefusalNotice (for the log and the console).
std::string RefusalMessage(const DecodedChallenge& decoded, std::string_view version);

// The keyed hash, exposed for its test vectors.
std::uint64_t SipHash24(const ChallengeKey& key, std::string_view message);

}  // namespace lightfoot
