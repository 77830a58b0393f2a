target_sources(lf_engine PRIVATE
  audio/AudioClipLibrary.cpp
  audio/AudioComponents.cpp
  audio/AudioMixer.cpp
  audio/AudioSource.cpp
)
