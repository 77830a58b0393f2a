lf_test(test_save
  save/GameDataTest.cpp
  save/GameDataRecoveryTest.cpp
  save/GameDataKeepingTest.cpp
  save/ModeFieldsTest.cpp
)
