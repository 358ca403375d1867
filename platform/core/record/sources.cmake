# The key recording and its replay, which GetAsyncKeyState and Sleep go through.
target_sources(platform_core_win PRIVATE
  record/key_recording.cpp
  record/recording_text.cpp
  record/session.cpp)
