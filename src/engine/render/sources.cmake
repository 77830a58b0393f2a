target_sources(lf_engine PRIVATE
  render/Camera.cpp
  render/FrameStats.cpp
  render/LineRenderer.cpp
  render/MeshData.cpp
  render/RenderLayers.cpp
  render/SceneLights.cpp
  render/Screen.cpp
)
