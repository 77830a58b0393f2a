lf_test(test_services
  services/AdNetworkTest.cpp
  services/AdvertisementTest.cpp
  services/AnalyticsSinkTest.cpp
  services/CrashReporterTest.cpp
  services/CrashReportToolTest.cpp
  services/FirebaseManagerTest.cpp
  services/LoaderTest.cpp
  services/RemoteConfigServiceTest.cpp
  services/RewardedAdSubscriptionTest.cpp
  services/WebRequestTest.cpp
)
# The crash-report test resolves a real report with the real lightfoot-tool binary.
add_dependencies(test_services lightfoot-tool)
target_compile_definitions(test_services PRIVATE LF_TOOL_PATH="$<TARGET_FILE:lightfoot-tool>")
