#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI widgets (Canvas, RectTransform, Image, RawImage, Text, Button, Slider,
// Outline, EventSystem) with the fields that screen templates may set.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
