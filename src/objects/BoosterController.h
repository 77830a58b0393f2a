#pragma once

#include "engine/Component.h"

namespace lightfoot {

// A marker on booster templates; no fields and no behaviour.
class BoosterController : public engine::ComponentOf<BoosterController> {};

}  // namespace lightfoot
