lf_test(test_engine
  engine/SceneTest.cpp
  engine/RoutineTest.cpp
  engine/TransformTest.cpp
  engine/PlatformTest.cpp
  engine/FieldsTest.cpp
  engine/CurveTest.cpp
)
