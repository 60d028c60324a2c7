# The editor program: a few lines on top of editor_core.
add_executable(editor main.cpp)
set_target_properties(editor PROPERTIES OUTPUT_NAME "「ルカモ」「ヨミカネ」用入力")
target_link_libraries(editor PRIVATE editor_core Qt6::Core Qt6::Widgets)
