lf_display_test(test_render LIBS lf_engine FILES
  render/RenderObjectsTest.cpp
  render/SceneLightsTest.cpp
)
