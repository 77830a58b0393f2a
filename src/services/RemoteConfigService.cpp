/*
 * Fetches a JSON object of values from a file or web address, checks each one against a typed
 * table of defaults and answers lookups from the result. A fetch ends in Store, which parks the
 * parsed object under the mutex. Nothing becomes visible to the getters until Activate runs on the
 * main thread and builds a new active table from it. The getters look in that table first and then
 * in the defaults, so the defaults must be set before Activate, or the fetched keys are skipped as
 * unknown.
 */
#include "services/RemoteConfigService.h"

#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace lightfoot {
namespace {

using nlohmann::json;

// The cases follow the order of the alternatives in Value, as do those in Check. Reordering or
// adding an alternative means changing both switches.
const char* TypeDescription(const RemoteConfigService::Value& value) {
  switch (value.index()) {
    case 0:
      return "a bool";
    case 1:
      return "an integer";
    case 2:
      return "a number";
    default:
      return "a text";
  }
}

// The fetched value as shown in a warning, kept short.
std::string Shown(const json& value) {
  // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
  // throw from inside a warning. Cutting to 77 bytes leaves room for the three dots within the
  // limit of 80.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return text;
}

// Missing bounds are left blank: " (allowed: 0..100)", " (allowed: 0..)".
std::string RangeText(const RemoteConfigService::Default& entry) {
  if (!entry.minimum && !entry.maximum) return "";
  return fmt::format(" (allowed: {0}..{1})", entry.minimum ? fmt::format("{}", *entry.minimum) : "",
                     entry.maximum ? fmt::format("{}", *entry.maximum) : "");
}

// Activate drops the value on either refusal; the two are kept apart only so that the warning can
// name the expected type or the allowed range.
enum class Verdict { Accepted, WrongType, OutOfRange };

// Whether a fetched value fits the key's type and range; fills `accepted` when it does.
Verdict Check(const RemoteConfigService::Default& entry, const json& value,
              RemoteConfigService::Value* accepted) {
  // Stays a double for both numeric types, so that one range test at the end serves them. Bools
  // and texts return early, since bounds mean nothing for them.
  double number = 0.0;
  switch (entry.value.index()) {
    case 0:
      if (!value.is_boolean()) return Verdict::WrongType;
      *accepted = value.get<bool>();
      return Verdict::Accepted;
    case 1:
      // True for signed and unsigned JSON integers but not for floats, so 5 fits an integer key
      // and 5.0 is a wrong type.
      if (!value.is_number_integer()) return Verdict::WrongType;
      // JSON integers may reach the unsigned 64-bit range. Without this test 9223372036854775808,
      // one above the signed maximum, would turn negative in the conversion below.
      if (value.is_number_unsigned() &&
          value.get<std::uint64_t>() >
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return Verdict::OutOfRange;
      }
      *accepted = value.get<std::int64_t>();
      number = static_cast<double>(value.get<std::int64_t>());
      break;
    case 2:
      // Any JSON number fits a key of type double, so a whole number such as 3 is accepted and
      // stored as 3.0.
      if (!value.is_number()) return Verdict::WrongType;
      *accepted = value.get<double>();
      number = value.get<double>();
      break;
    default:
      if (!value.is_string()) return Verdict::WrongType;
      *accepted = value.get<std::string>();
      return Verdict::Accepted;
  }
  // Both bounds are inclusive: with 0 to 100, the value 100 passes and 150 does not. By now
  // `accepted` has already been written, so a caller may use it only when the verdict is Accepted.
  if ((entry.minimum && number < *entry.minimum) || (entry.maximum && number > *entry.maximum)) {
    return Verdict::OutOfRange;
  }
  return Verdict::Accepted;
}

}  // namespace

RemoteConfigService::RemoteConfigService(std::string source, float timeoutSeconds, bool onWorker)
    : source_(std::move(source)), timeoutSeconds_(timeoutSeconds), onWorker_(onWorker) {
  engine::WebRequest::InitializeTransport();
}

RemoteConfigService::~RemoteConfigService() {
  // The flag goes up before the join because Perform is handed a pointer to it; otherwise the join
  // could last for the whole timeout. The join itself is required: the worker uses this object,
  // and destroying a joinable std::thread ends the program.
  stop_.store(true);
  if (worker_.joinable()) worker_.join();
}

void RemoteConfigService::SetDefaults(std::vector<Default> defaults) {
  // Values already active are not checked again against the new table, and Current still finds
  // them even when their key is no longer in it.
  defaults_ = std::move(defaults);
}

bool RemoteConfigService::FetchAsync() {
  {
    std::lock_guard lock(mutex_);
    // Joining under the mutex cannot deadlock: Store clears fetchRunning_ in its last locked
    // section, so a worker seen here as not running needs the lock no more. The join must also
    // come before the assignment below, since assigning to a joinable std::thread ends the
    // program.
    if (fetchRunning_) return false;
    // The worker of an earlier fetch has stored its result and is ending.
    if (worker_.joinable()) worker_.join();
    fetchRunning_ = true;
    fetchFinished_ = false;
    fetchSucceeded_ = false;
    fetchError_.clear();
  }
  // The lock is released by now. Store takes the same non-recursive mutex, and on the paths
  // without a worker it can run on this very thread.
  if (onWorker_) {
    worker_ = std::thread([this] { Store(ReadSource()); });
  } else if (engine::WebRequest::IsAllowedAddress(source_)) {
    // No worker: a web address is fetched by a request whose outcome arrives on the main thread
    // while its queue is drained (at once, as a failure, when there is no engine to drain it).
    auto queue = engine::Engine::HasCurrent() ? engine::Engine::Current().SharedQueue() : nullptr;
    request_ = engine::WebRequest::Get(source_, timeoutSeconds_, std::move(queue));
    // The handler captures a plain pointer, so that it does not share ownership of the request
    // that holds it; request_ keeps the request alive.
    request_->OnCompleted([this, request = request_.get()] {
      Store(FromResponse(request->GetResult(), request->Error(), request->Text()));
    });
  } else {
    Store(ReadSource());  // a file (or a refused address) is read at once
  }
  return true;
}

void RemoteConfigService::Store(FetchResult result) {
  if (!result.succeeded) {
    engine::Log::Warning("Remote config fetch from {0} failed: {1}", source_, result.error);
  }
  // The outcome is written under one lock, so a poller that sees the fetch finished also finds the
  // matching success flag and error. A failure leaves fetched_ and fetchedPending_ alone, so an
  // earlier success that was never activated can still be.
  std::lock_guard lock(mutex_);
  fetchSucceeded_ = result.succeeded;
  fetchError_ = std::move(result.error);
  if (result.succeeded) {
    fetched_ = std::move(result.values);
    fetchedPending_ = true;
  }
  fetchFinished_ = true;
  fetchRunning_ = false;
}

bool RemoteConfigService::IsFetchFinished() const {
  std::lock_guard lock(mutex_);
  return fetchFinished_;
}

bool RemoteConfigService::FetchSucceeded() const {
  std::lock_guard lock(mutex_);
  return fetchSucceeded_;
}

std::string RemoteConfigService::FetchError() const {
  std::lock_guard lock(mutex_);
  return fetchError_;
}

// Runs on the worker when there is one, without the lock: it reads only source_ and
// timeoutSeconds_, which stay as constructed, and the atomic stop_.
RemoteConfigService::FetchResult RemoteConfigService::ReadSource() const {
  FetchResult result;
  std::string body;
  if (source_.empty()) {
    result.error = "no source is configured";
    return result;
  }
  if (engine::WebRequest::IsAllowedAddress(source_)) {
    engine::WebRequest::Response response =
        engine::WebRequest::Perform(source_, timeoutSeconds_, &stop_);
    return FromResponse(response.result, response.error, response.text);
  } else if (source_.find("://") != std::string::npos) {
    // Plain http could be altered on the way; other schemes are not ours to follow.
    result.error = "only https addresses, http on this machine and file paths can be fetched";
    return result;
  } else {
    std::string why;
    if (!engine::ReadWholeFile(source_, &body, &why, MaxSourceBytes)) {
      result.error = "the file " + why;
      return result;
    }
  }
  return ParseAnswer(body);
}

RemoteConfigService::FetchResult RemoteConfigService::FromResponse(
    engine::WebRequest::Result outcome, const std::string& error, const std::string& body) {
  if (outcome != engine::WebRequest::Result::Success) {
    FetchResult result;
    result.error = fmt::format("{0} ({1})", error, engine::WebRequestResultName(outcome));
    return result;
  }
  return ParseAnswer(body);
}

RemoteConfigService::FetchResult RemoteConfigService::ParseAnswer(const std::string& body) {
  FetchResult result;
  // Files were already held to this limit while being read; for web answers this is the check that
  // applies it. A body of exactly MaxSourceBytes passes.
  if (body.size() > MaxSourceBytes) {
    result.error = "the answer is too large";
    return result;
  }
  json values;
  std::string error;
  if (!engine::ParseJsonText(body, values, error)) {
    result.error = "the answer is " + error;
    return result;
  }
  if (!values.is_object()) {
    result.error = "the answer is not a JSON object";
    return result;
  }
  result.succeeded = true;
  result.values = std::move(values);
  return result;
}

// Returns true whenever a fetched object was waiting, even if every value in it was refused.
bool RemoteConfigService::Activate() {
  json fetched;
  {
    std::lock_guard lock(mutex_);
    if (!fetchedPending_) return false;
    fetched = std::move(fetched_);
    fetched_ = json();
    fetchedPending_ = false;
  }

  // Starts empty instead of from active_, so a key missing or refused this time returns to its
  // default, not to its previous active value. For example, swipe_helper fetched as 150 exceeds
  // its maximum of 100, stays out of the table and reads as its default 0.
  std::map<std::string, Value> next;
  for (const auto& [key, value] : fetched.items()) {
    const Default* entry = FindDefault(key);
    if (!entry) {
      engine::Log::Info("Remote config key {0} has no default and is skipped", key);
      continue;
    }
    Value accepted;
    switch (Check(*entry, value, &accepted)) {
      case Verdict::Accepted:
        next[key] = std::move(accepted);
        break;
      case Verdict::WrongType:
        engine::Log::Warning("Remote config value {1} of {0} is not {2}; keeping the default", key,
                             Shown(value), TypeDescription(entry->value));
        break;
      case Verdict::OutOfRange:
        engine::Log::Warning(
            "Remote config value {1} of {0} is out of range{2}; keeping the default", key,
            Shown(value), RangeText(*entry));
        break;
    }
  }
  active_ = std::move(next);
  return true;
}

// Returns a pointer into defaults_, valid until SetDefaults replaces the table. If a key is listed
// twice, the first entry counts.
const RemoteConfigService::Default* RemoteConfigService::FindDefault(const std::string& key) const {
  for (const auto& entry : defaults_)
    if (entry.key == key) return &entry;
  return nullptr;
}

// The pointer leads into active_ or defaults_, so it must not be kept across Activate or
// SetDefaults; the getters copy the value out at once.
const RemoteConfigService::Value* RemoteConfigService::Current(const std::string& key) const {
  if (auto found = active_.find(key); found != active_.end()) return &found->second;
  if (const Default* entry = FindDefault(key)) return &entry->value;
  engine::Log::Warning("Remote config key {0} has no default", key);
  return nullptr;
}

bool RemoteConfigService::GetBoolean(const std::string& key) const {
  const Value* value = Current(key);
  if (!value) return false;
  if (const bool* flag = std::get_if<bool>(value)) return *flag;
  engine::Log::Warning("Remote config key {0} is {1}, not a bool", key, TypeDescription(*value));
  return false;
}

std::int64_t RemoteConfigService::GetInteger(const std::string& key) const {
  const Value* value = Current(key);
  if (!value) return 0;
  // A double is not truncated: a key holding 2.5 gives 0 and a warning.
  if (const std::int64_t* integer = std::get_if<std::int64_t>(value)) return *integer;
  engine::Log::Warning("Remote config key {0} is {1}, not an integer", key,
                       TypeDescription(*value));
  return 0;
}

double RemoteConfigService::GetDouble(const std::string& key) const {
  const Value* value = Current(key);
  if (!value) return 0.0;
  if (const double* number = std::get_if<double>(value)) return *number;
  // Integers beyond 2^53 in magnitude may be rounded here.
  if (const std::int64_t* integer = std::get_if<std::int64_t>(value)) {
    return static_cast<double>(*integer);
  }
  engine::Log::Warning("Remote config key {0} is {1}, not a number", key, TypeDescription(*value));
  return 0.0;
}

std::string RemoteConfigService::GetString(const std::string& key) const {
  const Value* value = Current(key);
  // No type can mismatch here, so the only warning is the one Current logs for an unknown key.
  return value ? ToText(*value) : std::string();
}

std::string RemoteConfigService::ToText(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

}  // namespace lightfoot
