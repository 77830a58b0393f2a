target_sources(lf_engine PRIVATE
  ui/Canvas.cpp
  ui/EventSystem.cpp
  ui/FocusNavigator.cpp
  ui/Image.cpp
  ui/Font.cpp
  ui/Fonts.cpp
  ui/LayoutCheck.cpp
  ui/RectMask.cpp
  ui/RectTransform.cpp
  ui/ReferenceFrame.cpp
  ui/Slider.cpp
  ui/TextLayout.cpp
  ui/UiComponents.cpp
  ui/UiTree.cpp
)
