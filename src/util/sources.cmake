target_sources(lf_game PRIVATE
  util/Extensions.cpp
  util/WebRequestAwaiter.cpp
)
