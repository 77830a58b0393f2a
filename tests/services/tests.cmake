lf_test(test_services
  services/AdvertisementTest.cpp
  services/AnalyticsSinkTest.cpp
  services/CrashReporterTest.cpp
  services/FirebaseManagerTest.cpp
  services/RemoteConfigServiceTest.cpp
  services/WebRequestTest.cpp
)
