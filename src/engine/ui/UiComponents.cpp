/*
 * Describes the UI components to the registry: each gets a name and, where it has settable data, a
 * table pairing field names with member pointers. The EnumNames specializations supply text for
 * the enum types among those fields. RegisterUiComponents does all the registering in one call and
 * keeps no state of its own, so a new component or field has to be added there as well as in its
 * class.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// Like the specializations after it, this stands ahead of RegisterUiComponents because C++
// requires an explicit specialization to be declared before any use that would instantiate the
// template.
template <>
struct engine::EnumNames<engine::Image::Type> {
  static constexpr std::string_view Names[] = {"Simple", "Filled"};
};
template <>
struct engine::EnumNames<engine::Image::FillMethod> {
  static constexpr std::string_view Names[] = {"Horizontal", "Vertical", "Radial360"};
};
// The names follow the order of the enumerators, Body being 0 and Display 1. Keep both lists in
// step when adding a face.
template <>
struct engine::EnumNames<engine::Text::Face> {
  static constexpr std::string_view Names[] = {"Body", "Display"};
};
// Nine names in enumerator order, so MiddleCenter is at index 4. LayOutText also derives row and
// column from these values, so reordering means changing the enum, this list and that arithmetic
// together.
template <>
struct engine::EnumNames<engine::Text::Alignment> {
  static constexpr std::string_view Names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
};

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas", [](FieldTable<Canvas>& t) {
    t.Add("sortingOrder", &Canvas::sortingOrder);
    t.Add("keepInSafeArea", &Canvas::keepInSafeArea);
  });
  // These five fields are the stored inputs of the layout. The rectangles and the placement are
  // computed by methods, so they have no entries.
  registry.Register<RectTransform>("RectTransform", [](FieldTable<RectTransform>& t) {
    t.Add("anchorMin", &RectTransform::anchorMin);
    t.Add("anchorMax", &RectTransform::anchorMax);
    t.Add("pivot", &RectTransform::pivot);
    t.Add("anchoredPosition", &RectTransform::anchoredPosition);
    t.Add("sizeDelta", &RectTransform::sizeDelta);
  });
  registry.Register<Image>("Image", [](FieldTable<Image>& t) {
    t.Add("color", &Image::color);
    t.Add("raycastTarget", &Image::raycastTarget);
    t.Add("picture", &Image::picture);
    t.Add("type", &Image::type);
    t.Add("fillMethod", &Image::fillMethod);
    t.Add("fillOrigin", &Image::fillOrigin);
    t.Add("fillAmount", &Image::fillAmount).Range(0, 1);
    t.Add("preserveAspect", &Image::preserveAspect);
  });
  registry.Register<RawImage>("RawImage", [](FieldTable<RawImage>& t) {
    t.Add("color", &RawImage::color);
    t.Add("raycastTarget", &RawImage::raycastTarget);
    t.Add("silhouette", &RawImage::silhouette);
  });
  // `color` and `raycastTarget` are inherited rather than declared in Text, so these two member
  // pointers have the base class's type. The Text constructor has already turned `raycastTarget`
  // off by the time a field can be set.
  registry.Register<Text>("Text", [](FieldTable<Text>& t) {
    t.Add("color", &Text::color);
    t.Add("raycastTarget", &Text::raycastTarget);
    t.Add("text", &Text::text);
    t.Add("fontSize", &Text::fontSize);
    t.Add("alignment", &Text::alignment);
    t.Add("lineSpacing", &Text::lineSpacing);
    t.Add("face", &Text::face);
    t.Add("minFontSize", &Text::minFontSize);
    t.Add("tabularFigures", &Text::tabularFigures);
    t.Add("iconColor", &Text::iconColor);
  });
  registry.Register<Button>(
      "Button", [](FieldTable<Button>& t) { t.Add("interactable", &Button::interactable); });
  // The current value is private and has no entry here; it starts at 0 and changes through the
  // setters. The `onValueChanged` event is left out too, so listeners are attached in code. The
  // two handles refer to child elements.
  registry.Register<Slider>("Slider", [](FieldTable<Slider>& t) {
    t.Add("minValue", &Slider::minValue);
    t.Add("maxValue", &Slider::maxValue);
    t.Add("wholeNumbers", &Slider::wholeNumbers);
    t.Add("interactable", &Slider::interactable);
    t.Add("fillRect", &Slider::fillRect);
    t.Add("handleRect", &Slider::handleRect);
  });
  registry.Register<Outline>("Outline", [](FieldTable<Outline>& t) {
    t.Add("effectColor", &Outline::effectColor);
    t.Add("effectDistance", &Outline::effectDistance);
  });
  registry.Register<Shadow>("Shadow", [](FieldTable<Shadow>& t) {
    t.Add("effectColor", &Shadow::effectColor);
    t.Add("effectDistance", &Shadow::effectDistance);
    t.Add("blur", &Shadow::blur);
  });
  registry.Register<Shape>("Shape", [](FieldTable<Shape>& t) {
    t.Add("cornerRadius", &Shape::cornerRadius);
    t.Add("gradient", &Shape::gradient);
    t.Add("borderWidth", &Shape::borderWidth);
    t.Add("borderColor", &Shape::borderColor);
    t.Add("lip", &Shape::lip);
    t.Add("lipColor", &Shape::lipColor);
  });
  registry.Register<CanvasGroup>("CanvasGroup", [](FieldTable<CanvasGroup>& t) {
    t.Add("alpha", &CanvasGroup::alpha).Range(0, 1);
    t.Add("offset", &CanvasGroup::offset);
  });
  // The last two are registered by name alone, without a field table.
  registry.Register<EventSystem>("EventSystem");
  registry.Register<RectMask>("RectMask");
}

}  // namespace engine
