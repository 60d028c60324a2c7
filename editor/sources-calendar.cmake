list(APPEND EDITOR_SOURCES
  Module1.cpp Module1.h
  Module2.cpp Module2.h
  Module3.cpp Module3.h
)
