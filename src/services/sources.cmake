target_sources(lf_services PRIVATE
  services/AdNetwork.cpp
  services/AdOverlay.cpp
  services/Advertisement.cpp
  services/AnalyticEvents.cpp
  services/AnalyticsCapture.cpp
  services/AnalyticsSink.cpp
  services/CrashReporter.cpp
  services/FirebaseManager.cpp
  services/Loader.cpp
  services/PushMessaging.cpp
  services/RemoteConfigDefaults.cpp
  services/RemoteConfigService.cpp
  services/SoundManager.cpp
  services/ServiceSettings.cpp
  services/ServiceSuite.cpp
)
