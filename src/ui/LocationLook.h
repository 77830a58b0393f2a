#pragma once

#include <cstddef>

#include "content/Configuration.h"

namespace engine {
class Image;
}

namespace lightfoot {

// Shows a location's icon number `index` on `image`: the content's picture when the location
// has one, else the location's emblem (icons::OfLocation), in the location's accent.
void ShowLocationIcon(engine::Image& image, const Configuration::Location& location,
                      std::size_t index);

}  // namespace lightfoot
