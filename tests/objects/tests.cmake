lf_test(test_objects
  objects/HazardsTest.cpp
  objects/ObstacleControllerTest.cpp
  objects/PickupsTest.cpp
  objects/ObjectPoolTest.cpp
  objects/BreakablesTest.cpp
  objects/TemplateFieldsTest.cpp
)
