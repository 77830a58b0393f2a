target_sources(lf_util PRIVATE
  util/Extensions.cpp
  util/WebRequestAwaiter.cpp
)
