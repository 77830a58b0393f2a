/*
 * Picks a location's icon, falling back to the emblem when the index is out of range or the
 * picture empty; white replaces any accent left on a reused image.
 */
#include "ui/LocationLook.h"

#include "engine/ui/Image.h"

#include "ui/Icons.h"
#include "ui/Palette.h"

namespace lightfoot {

void ShowLocationIcon(engine::Image& image, const Configuration::Location& location,
                      std::size_t index) {
  if (index < location.icons.size() && !location.icons[index].Empty()) {
    image.picture = location.icons[index];
    image.color = engine::Color::White();
    return;
  }
  image.picture = {icons::OfLocation(location.id)};
  image.color = palette::AccentOf(location.id);
}

}  // namespace lightfoot
