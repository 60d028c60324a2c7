# The editor's data core: record store, data files, age-list import, undo
# history and list lines.
list(APPEND EDITOR_SOURCES
  RecordStore.cpp RecordStore.h
  DataFile.cpp DataFile.h
  AgeListImport.cpp AgeListImport.h
  History.cpp History.h
  ListLine.cpp ListLine.h
)
