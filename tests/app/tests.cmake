# Whole levels of the fixture content through the real game scene and the autoplay bot.
lf_test(test_app
  app/EconomyPlayTest.cpp
  app/LevelPlayTest.cpp
  app/PauseTest.cpp
  app/LoadingSceneTest.cpp
)
target_link_libraries(test_app PRIVATE lf_app)
