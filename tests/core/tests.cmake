lf_test(test_core
  core/GameManagerBoostersTest.cpp
  core/GameManagerObstacleSettingsTest.cpp
  core/GameManagerSkinsTest.cpp
  core/GameManagerTest.cpp
  core/ModeRulesTest.cpp
  util/SaturatingTest.cpp
  util/StringsTest.cpp
)
target_link_libraries(test_core PRIVATE lf_app)
