lf_display_test(test_audio LIBS lf_services FILES
  audio/AudioTest.cpp
  audio/SoundManagerTest.cpp
)
