# The window-system core: one service per file.
target_sources(platform_core_win PRIVATE
  win/create_window.cpp
  win/default_window_proc.cpp
  win/destroy_window.cpp
  win/dispatch_message.cpp
  win/kernel_services.cpp
  win/keyboard.cpp
  win/message_queue.cpp
  win/names.cpp
  win/painting.cpp
  win/peek_message.cpp
  win/pointer.cpp
  win/reset_window_system.cpp
  win/screen_metrics.cpp
  win/stock_objects.cpp
  win/window_classes.cpp
  win/window_table.cpp)
