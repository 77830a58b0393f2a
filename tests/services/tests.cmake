lf_test(test_services
  services/WebRequestTest.cpp
)
