target_sources(lf_services PRIVATE
  services/AnalyticsSink.cpp
  services/CrashReporter.cpp
  services/PushMessaging.cpp
  services/RemoteConfigDefaults.cpp
  services/RemoteConfigService.cpp
  services/ServiceSettings.cpp
  services/ServiceSuite.cpp
)
