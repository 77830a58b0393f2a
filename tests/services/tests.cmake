lf_test(test_services
  services/AnalyticsSinkTest.cpp
  services/CrashReporterTest.cpp
  services/FirebaseManagerTest.cpp
  services/RemoteConfigServiceTest.cpp
  services/WebRequestTest.cpp
)
